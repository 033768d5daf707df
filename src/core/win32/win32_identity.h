#pragma once

// Who the program runs as, for names that must be the user's own. No Qt types: the Linux build
// cross-compiles this with mingw-w64 and runs it under Wine.

#include <string>

// The security identifier of the user the process runs as ("S-1-5-21-…"), or empty when it
// cannot be read.
std::wstring velmora_user_sid();

// The single-instance pipe name of `user`: "<base>-<user>". Named pipes live in one namespace
// for the whole machine, so without the user in the name another user's program could take the
// name first and answer in our place.
std::wstring velmora_instance_name(const std::wstring &base, const std::wstring &user);
