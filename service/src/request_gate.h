#pragma once

#include <httplib.h>

#include <cstddef>
#include <string>

// Checks made on a request's head, before its body is read. The service is for the desktop
// client on this machine: a web page in the user's browser can reach 127.0.0.1 too, but it
// cannot send JSON without the browser asking first, nor choose the Host header.
namespace RequestGate {

constexpr size_t kMaxJsonBytes = 1024 * 1024;
constexpr size_t kMaxMultipartBytes = 64 * 1024 * 1024;

// Throws ApiError when the request is refused: a Host other than this machine's loopback names
// with `port`, a body that is neither JSON nor multipart form data, a compressed body, or a body
// larger than allowed for its type. Otherwise returns the most bytes its body may take as sent
// (chunked, or without a length, it is known only while read), 0 when it has none.
size_t check(const httplib::Request &req, int port);

// The media type of a Content-Type value, lower case, without parameters.
std::string mediaType(const std::string &contentType);
bool hostAllowed(const std::string &host, int port);

} // namespace RequestGate
