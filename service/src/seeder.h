#pragma once

#include <vector>

class Database;
class MediaStore;
struct Settings;

// Fills an empty database with demo people, their drawn photos and the demo account.
namespace Seeder {
bool isEmpty(Database &db);
void seed(Database &db, MediaStore &media, const Settings &settings);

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
