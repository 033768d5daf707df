#pragma once

class Database;

namespace Schema {
// Creates the tables when missing and fills the reference tables.
void apply(Database &db);
} // namespace Schema
