#pragma once

#include <cstdint>
#include <string>

class Database;
struct Person;

// Plays the demo people: answers messages, likes back, reviews selfies, visits newcomers.
namespace PartnerBot {
// Runs one deferred job (see Jobs) inside the caller's transaction.
void run(Database &db, const std::string &kind, int64_t subjectId);
// Whether a demo person answers a like with a like of their own. `likesGiven` counts the likes
// the user gave demo people before this one.
bool likesBack(const Person &bot, int64_t userId, int64_t likesGiven);
} // namespace PartnerBot
