/*
 * Serves the block, report and selfie-verification endpoints, each registered in routesModeration
 * as an authenticated handler. Writes run inside a Transaction and reads under a ReadLock on the
 * shared database. Files on disk change only around those database steps: they are removed after a
 * commit when their rows go away, and removed on failure when a new upload's row is not written.
 * Verification rows become JSON through verificationJson, which reads columns in the order
 * kVerificationColumns selects them.
 */
#include "service.h"

#include "clock.h"
#include "reference_data.h"
#include "validator.h"

namespace {

// Reports from this many different people hide an account until a moderator looks at it.
constexpr int kReportsToBan = 3;

// Reads the current row of a query built on kVerificationColumns, so indexes 0 to 4 must stay in
// that select order. reviewed_at stays JSON null until a review stamps it, and the stored file
// name is turned into a URL by the presenter.
Json verificationJson(const Presenter &presenter, Query &q)
{
    Json v = Json::object();
    v["id"] = q.i64(0);
    v["status"] = q.text(1);
    v["url"] = presenter.mediaUrl(q.text(2));
    v["reviewed_at"] = q.isNull(3) ? Json(nullptr) : Json(Clock::iso(q.i64(3)));
    v["created_at"] = Clock::iso(q.i64(4));
    return v;
}

// Callers append their own WHERE clause, so the text ends at the table name.
const char *const kVerificationColumns = "SELECT id, status, file, reviewed_at, created_at"
                                         " FROM verifications";

// The person a moderation request is about: must exist and not be the user.
int64_t otherPerson(Validator &v, int64_t me)
{
    const auto id = v.integer("user_id", "Не указан пользователь.");
    // check() throws on a missing or non-integer user_id, so the optional is set by the time it is
    // dereferenced below.
    v.check();
    if (*id == me)
        throw ApiError::field("user_id", "Это ваша собственная анкета.");
    return *id;
}

} // namespace

void Service::routesModeration()
{
    authed(Method::Get, "/api/v1/blocks",
           [this](const httplib::Request &, httplib::Response &res, const Auth &auth) {
               ReadLock db(*m_db);
               // Newest blocks come first; blocked_id orders blocks that share the same
               // created_at.
               const std::vector<int64_t> ids
                   = db->column("SELECT blocked_id FROM blocks WHERE user_id = ?"
                                " ORDER BY created_at DESC, blocked_id",
                                auth.me.id);
               const Presenter p = presenter(db.db());
               Json list = Json::array();
               for (int64_t id : ids) {
                   // Ids whose person no longer loads are skipped, so the list can be shorter than
                   // the user's block rows.
                   if (const auto person = People::load(db.db(), id))
                       list.push_back(p.card(auth.me, *person));
               }
               Http::json(res, 200, {{"data", list}});
           });

    authed(Method::Post, "/api/v1/blocks",
           [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               const Json body = Http::body(req);
               Validator v(body);
               const int64_t other = otherPerson(v, auth.me.id);
               Transaction tx(*m_db);
               // Existence is checked inside the transaction, so no block row is written for an
               // unknown id; an unknown id gives 404.
               if (!tx->scalar("SELECT 1 FROM users WHERE id = ?", other))
                   throw ApiError(404, "Пользователь не найден.");
               // OR IGNORE makes blocking the same person twice succeed again with 201 and no
               // second row.
               tx->run("INSERT OR IGNORE INTO blocks (user_id, blocked_id, created_at)"
                       " VALUES (?, ?, ?)",
                       auth.me.id, other, Clock::now());
               // Blocking ends the pair and its conversation.
               std::vector<std::string> files;
               if (const auto matchup = People::matchupBetween(tx.db(), auth.me.id, other))
                   files = People::removeMatchup(tx.db(), *matchup);
               tx.commit();
               // Media files of the removed conversation are deleted only after the commit, so a
               // failed transaction leaves rows and files together.
               m_media.remove(files);
               Http::json(res, 201, {{"message", "Пользователь заблокирован."}});
           });

    authed(Method::Delete, R"(/api/v1/blocks/(\d+))",
           [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               const int64_t id = Http::pathId(req);
               Transaction tx(*m_db);
               tx->run("DELETE FROM blocks WHERE user_id = ? AND blocked_id = ?", auth.me.id, id);
               // No deleted row means this user had not blocked that id, which is answered as not
               // found.
               if (tx->changes() == 0)
                   throw ApiError::notFound();
               tx.commit();
               Http::json(res, 200, {{"message", "Пользователь разблокирован."}});
           });

    authed(Method::Post, "/api/v1/reports",
           [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               const Json body = Http::body(req);
               Validator v(body);
               const auto id = v.integer("user_id", "Не указан пользователь.");
               const auto reason = v.text("reason", "Выберите причину жалобы.");
               // A reason outside the reference list fails the request; a missing reason has
               // already failed inside text().
               if (reason && !Reference::find(Reference::reportReasons(), *reason))
                   v.fail("reason", "Выберите причину из списка.");
               std::optional<std::string> description;
               // Description is optional: only a present key is validated, and an absent one is
               // bound as the empty optional.
               if (v.has("description")) {
                   description = v.text("description", "");
                   if (description && textLength(*description) > 1000)
                       v.fail("description", "Описание — не длиннее 1000 символов.");
                   else if (description && hasControlChars(*description, true))
                       v.fail("description", "Описание содержит недопустимые символы.");
               }
               v.check();
               // Runs after check(), so id is known to be set here.
               if (*id == auth.me.id)
                   throw ApiError::field("user_id", "Это ваша собственная анкета.");
               Transaction tx(*m_db);
               if (!tx->scalar("SELECT 1 FROM users WHERE id = ?", *id))
                   throw ApiError(404, "Пользователь не найден.");
               // Every report adds a new row, even a repeat by the same reporter.
               tx->run("INSERT INTO reports (user_id, target_id, reason, description, created_at)"
                       " VALUES (?, ?, ?, ?, ?)",
                       auth.me.id, *id, *reason, description, Clock::now());
               // Counting distinct reporters makes repeats from one person count once. If A
               // reports twice and B once, the count is 2 and nothing changes; a report from C
               // makes it 3, which reaches kReportsToBan.
               const int64_t reporters
                   = tx->scalar("SELECT COUNT(DISTINCT user_id) FROM reports WHERE target_id = ?",
                                *id)
                         .value_or(0);
               // The is_admin = 0 condition leaves admin accounts unbanned however many reports
               // they get. Each later report runs the same update again with no further effect.
               if (reporters >= kReportsToBan)
                   tx->run("UPDATE users SET is_banned = 1 WHERE id = ? AND is_admin = 0", *id);
               tx.commit();
               Http::json(res, 201, {{"message", "Жалоба отправлена."}});
           });

    authed(Method::Get, "/api/v1/verification",
           [this](const httplib::Request &, httplib::Response &res, const Auth &auth) {
               ReadLock db(*m_db);
               Json answer = Json::object();
               answer["is_verified"] = auth.me.isVerified;
               // Only the latest attempt, by highest id, is returned; data is null when the user
               // has never sent a selfie.
               Query q = db->query(std::string(kVerificationColumns)
                                       + " WHERE user_id = ? ORDER BY id DESC LIMIT 1",
                                   auth.me.id);
               answer["data"] = q.next() ? verificationJson(presenter(db.db()), q) : Json(nullptr);
               Http::json(res, 200, answer);
           });

    authed(
        Method::Post, "/api/v1/verification",
        [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
            // Refuses when the profile is already verified or a selfie is still pending. It takes
            // the database as a parameter so the same checks can run under the read lock and again
            // inside the transaction.
            auto refuseIfBusy = [&](Database &db) {
                if (db.scalar("SELECT is_verified FROM users WHERE id = ?", auth.me.id).value_or(0))
                    throw ApiError::field("photo", "Анкета уже подтверждена.");
                if (db.scalar("SELECT 1 FROM verifications WHERE user_id = ?"
                              " AND status = 'pending'",
                              auth.me.id))
                    throw ApiError::field("photo", "Селфи уже на проверке.");
            };
            {
                // This first check, under a short read lock, refuses before the upload is decoded
                // and saved.
                ReadLock db(*m_db);
                refuseIfBusy(db.db());
            }
            if (!req.has_file("photo"))
                throw ApiError::field("photo", "Прикрепите селфи.");
            // decodeUpload reports problems in error rather than throwing; a non-empty error
            // becomes a field error on photo.
            MediaStore::Decoded decoded = m_media.decodeUpload(req.get_file_value("photo").content);
            if (!decoded.error.empty())
                throw ApiError::field("photo", decoded.error);
            // The image is on disk from here on, so every later failure must delete it, which the
            // catch below does.
            const std::string file = m_media.save(decoded.image);
            try {
                Transaction tx(*m_db);
                // Checked again because the read lock was released in between: another request may
                // have inserted a pending row, or the account may have been verified.
                refuseIfBusy(tx.db());
                tx->run("INSERT INTO verifications (user_id, file, status, created_at)"
                        " VALUES (?, ?, 'pending', ?)",
                        auth.me.id, file, Clock::now());
                const int64_t id = tx->lastInsertId();
                // The job is keyed by the verification id and delayed by reviewDelayMs.
                // rejectSelfies in the settings picks the refusing job instead of the reviewing
                // one.
                Jobs::schedule(tx.db(), m_settings.rejectSelfies ? "refuse" : "review", id,
                               m_settings.reviewDelayMs);
                Json answer;
                {
                    // The answer is read back from the new row inside the transaction, so it has
                    // the same shape as the GET /verification data.
                    Query q = tx->query(std::string(kVerificationColumns) + " WHERE id = ?", id);
                    q.next();
                    answer = {{"data", verificationJson(presenter(tx.db()), q)}};
                }
                tx.commit();
                Http::json(res, 201, answer);
            } catch (...) {
                m_media.remove({file});
                throw;
            }
        });
}
