/*
 * Creates the service's tables and indexes when they are missing and fills the interests table
 * from the built-in reference list, all inside one transaction. `apply` runs the whole script in
 * one `exec` call, then writes each reference interest with a fixed id. `IF NOT EXISTS` and
 * `INSERT OR IGNORE` let it run again on an existing database without errors or duplicate rows.
 * Rows that belong to a user, a photo, a matchup or a message are declared `ON DELETE CASCADE` on
 * their owner.
 */
#include "schema.h"

#include "database.h"
#include "reference_data.h"

namespace Schema {

// Every statement uses `IF NOT EXISTS`, so a table that already exists is left as it is: a column
// added here reaches only databases created afterwards. `UNIQUE` pairs keep one row per pair,
// which the seeder's `INSERT OR IGNORE` relies on: one swipe per (user, target), one matchup per
// (`user_a`, `user_b`), one job per (kind, subject). `jobs.due_at_ms` is in milliseconds, unlike
// the other time columns.
static const char *const kTables = R"SQL(
CREATE TABLE IF NOT EXISTS users (
    id INTEGER PRIMARY KEY,
    email TEXT UNIQUE,
    password_hash TEXT,
    name TEXT NOT NULL,
    gender TEXT NOT NULL,
    birthdate TEXT NOT NULL,
    bio TEXT,
    city TEXT,
    lat REAL,
    lon REAL,
    height INTEGER,
    seeking TEXT NOT NULL,
    relationship_goal TEXT NOT NULL DEFAULT 'undecided',
    min_age INTEGER NOT NULL DEFAULT 18,
    max_age INTEGER NOT NULL DEFAULT 60,
    max_distance INTEGER NOT NULL DEFAULT 100,
    is_admin INTEGER NOT NULL DEFAULT 0,
    is_banned INTEGER NOT NULL DEFAULT 0,
    is_verified INTEGER NOT NULL DEFAULT 0,
    boosted_until INTEGER,
    is_onboarded INTEGER NOT NULL DEFAULT 0,
    is_hidden INTEGER NOT NULL DEFAULT 0,
    notify_matches INTEGER NOT NULL DEFAULT 1,
    notify_messages INTEGER NOT NULL DEFAULT 1,
    is_bot INTEGER NOT NULL DEFAULT 0,
    bot_online INTEGER NOT NULL DEFAULT 0,
    bot_warmth INTEGER NOT NULL DEFAULT 0,
    rewind_swipe_id INTEGER,
    last_seen_at INTEGER NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS tokens (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    token_hash TEXT NOT NULL UNIQUE,
    device_name TEXT,
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS devices (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    token TEXT NOT NULL,
    platform TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    UNIQUE (user_id, token)
);
CREATE TABLE IF NOT EXISTS photos (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    file TEXT NOT NULL,
    position INTEGER NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS photos_by_user ON photos(user_id, position);
-- What a demo photo shows, until its file is drawn on the first request for it.
CREATE TABLE IF NOT EXISTS portraits (
    photo_id INTEGER PRIMARY KEY REFERENCES photos(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    seed INTEGER NOT NULL,
    scene INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS interests (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    emoji TEXT
);
CREATE TABLE IF NOT EXISTS user_interests (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    interest_id INTEGER NOT NULL REFERENCES interests(id),
    position INTEGER NOT NULL,
    PRIMARY KEY (user_id, interest_id)
);
CREATE TABLE IF NOT EXISTS swipes (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    target_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    action TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    UNIQUE (user_id, target_id)
);
CREATE INDEX IF NOT EXISTS swipes_by_target ON swipes(target_id, action);
CREATE TABLE IF NOT EXISTS matchups (
    id INTEGER PRIMARY KEY,
    user_a INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    user_b INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL,
    UNIQUE (user_a, user_b)
);
CREATE INDEX IF NOT EXISTS matchups_by_b ON matchups(user_b);
CREATE TABLE IF NOT EXISTS messages (
    id INTEGER PRIMARY KEY,
    matchup_id INTEGER NOT NULL REFERENCES matchups(id) ON DELETE CASCADE,
    sender_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    body TEXT NOT NULL DEFAULT '',
    photo_file TEXT,
    gift_key TEXT,
    reaction TEXT,
    read_at INTEGER,
    created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS messages_by_matchup ON messages(matchup_id, id);
-- What a photo of a seeded conversation shows, until its file is drawn on the first request.
CREATE TABLE IF NOT EXISTS chat_pictures (
    message_id INTEGER PRIMARY KEY REFERENCES messages(id) ON DELETE CASCADE,
    seed INTEGER NOT NULL,
    scene INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS blocks (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    blocked_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, blocked_id)
);
CREATE INDEX IF NOT EXISTS blocks_by_blocked ON blocks(blocked_id);
CREATE TABLE IF NOT EXISTS reports (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    target_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    reason TEXT NOT NULL,
    description TEXT,
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS visits (
    visitor_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    visited_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    visited_at INTEGER NOT NULL,
    PRIMARY KEY (visitor_id, visited_id)
);
CREATE INDEX IF NOT EXISTS visits_by_visited ON visits(visited_id, visited_at);
CREATE TABLE IF NOT EXISTS verifications (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    file TEXT NOT NULL,
    status TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    reviewed_at INTEGER
);
CREATE TABLE IF NOT EXISTS jobs (
    id INTEGER PRIMARY KEY,
    due_at_ms INTEGER NOT NULL,
    kind TEXT NOT NULL,
    subject_id INTEGER NOT NULL,
    UNIQUE (kind, subject_id)
);
)SQL";

// The script and the inserts share one transaction, which is committed only after the last
// interest is written.
void apply(Database &db)
{
    Transaction tx(db);
    db.exec(kTables);
    // Interest ids are fixed as list position plus one, so the first entry gets id 1. Reordering
    // the reference list changes what ids already stored in `user_interests` mean, including the
    // seeder's fixed list for the demo account.
    const auto &interests = Reference::interests();
    for (size_t i = 0; i < interests.size(); ++i) {
        // `OR IGNORE` keeps any row that already has this id, so a renamed interest is not updated
        // in an existing database.
        db.run("INSERT OR IGNORE INTO interests (id, name, emoji) VALUES (?, ?, ?)",
               static_cast<int64_t>(i + 1), interests[i].name, interests[i].emoji);
    }
    // Commits only after every interest row is in, so the tables and the reference rows are
    // committed together.
    tx.commit();
}

} // namespace Schema
