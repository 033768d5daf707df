#pragma once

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
} // namespace Seeder
