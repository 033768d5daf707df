#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Database;
struct Settings;

// Fills an empty database with demo people, their photos (drawn when first asked for) and the
// demo account.
namespace Seeder {
bool isEmpty(Database &db);
void seed(Database &db, const Settings &settings);
// Renews the boosts of the boosted demo people, so a data folder kept from an earlier day still
// shows some of them on top.
void keepDemoBoosts(Database &db);

struct DemoPerson
{
    const char *name;
    const char *gender;
    int age;
    const char *city;
    const char *seeking;
    const char *goal;
    const char *bio;
};
const std::vector<DemoPerson> &demoPeople();

// One message of a seeded conversation between the demo account and a demo person.
struct ChatLine
{
    bool mine; // written by the demo account
    std::string body;
    int64_t at; // Unix seconds
    const char *gift = nullptr;
    int picture = 0;                // a PhotoPainter::Snapshot; 0 for a message without a photo
    const char *reaction = nullptr; // set by the other side
};
// Several days of small talk with a woman who works in a coffee shop, oldest first, ending
// within the last hour before `now` with two messages of hers.
std::vector<ChatLine> coffeeShopTalk(int64_t now);
} // namespace Seeder
