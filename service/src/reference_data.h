#pragma once

#include <string>
#include <vector>

// Fixed lists the forms choose from. Values are the keys the client sends back.
struct OptionEntry
{
    const char *value;
    const char *label;
    const char *emoji; // may be empty
};

struct CityEntry
{
    const char *name;
    double lat;
    double lon;
};

struct NamedEmoji
{
    const char *key; // for gifts; empty for interests
    const char *emoji;
    const char *name;
};

namespace Reference {
const std::vector<OptionEntry> &genders();
const std::vector<OptionEntry> &seeking();
const std::vector<OptionEntry> &relationshipGoals();
const std::vector<OptionEntry> &reportReasons();
const std::vector<std::string> &reactions();
const std::vector<std::string> &icebreakers();
const std::vector<CityEntry> &cities();
const std::vector<NamedEmoji> &interests();
const std::vector<NamedEmoji> &gifts();

const OptionEntry *find(const std::vector<OptionEntry> &list, const std::string &value);
const CityEntry *findCity(const std::string &name);
const NamedEmoji *findGift(const std::string &key);
} // namespace Reference
