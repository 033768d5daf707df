/*
 * Registers the chat endpoints of a signed-in user: the matchup list, a page of one matchup's
 * messages, posting text, photo and gift messages, marking messages read, reacting to or deleting
 * a message, and deleting a whole matchup. Each route on one matchup calls partnerIn first, so a
 * matchup the user is not in answers 404 before anything else is read or written; routes on one
 * message use ownMessage the same way. Reads run under a ReadLock, writes inside a Transaction
 * that is committed before the answer is sent, and media files are removed only after a commit.
 * The three posting routes share the store lambda, which inserts the message and prints the
 * answer.
 */
#include "service.h"

#include "clock.h"
#include "field_rules.h"
#include "json_out.h"
#include "reference_data.h"
#include "validator.h"

namespace {

// Messages per page; it also sets the SQL LIMIT, the offset step and the last_page arithmetic.
constexpr int kPageSize = 30;

// The partner of a matchup the user belongs to; 404 for anyone else's matchup.
int64_t partnerIn(Database &db, int64_t matchupId, int64_t me)
{
    // Both members are read, so one query both checks membership and yields the partner.
    Query q = db.query("SELECT user_a, user_b FROM matchups WHERE id = ?", matchupId);
    if (!q.next() || (q.i64(0) != me && q.i64(1) != me))
        throw ApiError::notFound();
    // Returns whichever side is not the user; for example, user_a 5, user_b 9 and me 9 give 5.
    return q.i64(0) == me ? q.i64(1) : q.i64(0);
}

// An absent page parameter gives 1. A value that is not a positive number, or that is above
// INT32_MAX, is a field error on page, so the cast to int below cannot overflow.
int pageOf(const httplib::Request &req)
{
    if (!req.has_param("page"))
        return 1;
    const auto page = parsePositive(req.get_param_value("page"));
    if (!page || *page > INT32_MAX)
        throw ApiError::field("page", "Номер страницы — целое число от 1.");
    return static_cast<int>(*page);
}

} // namespace

void Service::routesChat()
{
    authed(Method::Get, "/api/v1/matchups",
           [this](const httplib::Request &, httplib::Response &res, const Auth &auth) {
               ReadLock db(*m_db);
               // Matchups are ordered by their newest message, or by their own creation time when
               // they have no messages, newest first, with the higher id first on ties; ?1 is
               // bound once and used for both sides.
               const std::vector<int64_t> ids
                   = db->column("SELECT x.id FROM matchups x"
                                " WHERE x.user_a = ?1 OR x.user_b = ?1"
                                " ORDER BY COALESCE((SELECT MAX(m.created_at) FROM messages m"
                                "   WHERE m.matchup_id = x.id), x.created_at) DESC, x.id DESC",
                                auth.me.id);
               const Presenter p = presenter(db.db());
               Json list = Json::array();
               // One presenter call per matchup, kept in the order the query returned.
               for (int64_t id : ids)
                   list.push_back(p.matchup(auth.me, id));
               Http::json(res, 200, {{"data", list}});
           });

    authed(
        Method::Get, R"(/api/v1/matchups/(\d+)/messages)",
        [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
            const int64_t id = Http::pathId(req);
            const int page = pageOf(req);
            ReadLock db(*m_db);
            // Called only for its 404; the partner id is not needed here.
            partnerIn(db.db(), id, auth.me.id);
            const Presenter p = presenter(db.db());
            // The page is widened to 64 bits before multiplying; page 3 gives offset 60, so that
            // page holds the 61st to 90th newest messages.
            const int64_t offset = static_cast<int64_t>(page - 1) * kPageSize;
            // Which messages the page lists and how many there are, as kept while no message
            // changes; then the messages as kept, if they all are, or read whole and kept.
            const auto view = db->viewGenerations();
            // With no view this stays empty, so the count below is always read from the database
            // in that case.
            std::optional<MessageCache::Page> listed;
            if (view)
                listed = m_messages.page(id, page, view->messages);
            if (!listed) {
                listed.emplace();
                // The count is read even without a view, because meta needs it. The ids are read
                // and kept only with a view, because without one the rows are read whole below and
                // the ids go unused.
                listed->total = db->scalar("SELECT COUNT(*) FROM messages WHERE matchup_id = ?", id)
                                    .value_or(0);
                if (view) {
                    listed->ids = db->column("SELECT id FROM messages WHERE matchup_id = ?"
                                             " ORDER BY id DESC LIMIT ? OFFSET ?",
                                             id, kPageSize, offset);
                    m_messages.keepPage(id, page, view->messages, *listed);
                }
            }
            const int64_t total = listed->total;
            std::string text;
            // Reserves about 320 bytes for each message of a full page, so the string rarely has
            // to regrow while it is printed.
            text.reserve(kPageSize * 320);
            JsonOut out(text);
            out.beginObject().key("data").beginArray();
            // This falls back to reading full rows when there is no view or when the cache cannot
            // print every listed id. Each row is printed once, written to the answer and, when
            // there is a view, handed to the cache under the same messages generation.
            if (!view || !m_messages.write(out, listed->ids, auth.me.id)) {
                // A function-local static, so the SQL is built once from the presenter's column
                // list.
                static const std::string sql = std::string("SELECT ") + Presenter::kMessageColumns
                                               + " FROM messages WHERE matchup_id = ?"
                                                 " ORDER BY id DESC LIMIT ? OFFSET ?";
                std::vector<PrintedMessage> printed;
                Query q = db->query(sql, id, kPageSize, offset);
                while (q.next()) {
                    printed.push_back(p.printMessage(q));
                    Presenter::writeMessage(out, printed.back(), auth.me.id);
                }
                if (view)
                    m_messages.keep(std::move(printed), view->messages);
            }
            out.endArray().key("meta").beginObject();
            out.key("current_page").number(page);
            // Rounds up and never goes below 1; a total of 61 gives (61 + 29) / 30 = 3, and a
            // total of 0 gives 1.
            out.key("last_page").number(std::max<int64_t>(1, (total + kPageSize - 1) / kPageSize));
            out.key("per_page").number(kPageSize);
            out.key("total").number(total);
            out.endObject().endObject();
            Http::jsonText(res, 200, std::move(text));
        });

    // Stores a message of the user and has a demo partner answer it a little later.
    auto store = [this](Database &db, int64_t matchupId, const Auth &auth, int64_t partnerId,
                        const std::string &body, const std::optional<std::string> &photo,
                        const std::optional<std::string> &gift) {
        // Runs on the caller's transaction, so the message and any scheduled reply job are
        // committed or rolled back together with the caller's other work.
        db.run(
            "INSERT INTO messages (matchup_id, sender_id, body, photo_file, gift_key, created_at)"
            " VALUES (?, ?, ?, ?, ?, ?)",
            matchupId, auth.me.id, body, photo, gift, Clock::now());
        const int64_t id = db.lastInsertId();
        // A reply job is scheduled only when the partner is flagged is_bot, to run
        // m_settings.replyDelayMs later.
        if (db.scalar("SELECT 1 FROM users WHERE id = ? AND is_bot = 1", partnerId))
            Jobs::schedule(db, "reply", matchupId, m_settings.replyDelayMs);
        // The answer, {"data": the stored message}, printed while the writer waits for nothing.
        std::string text;
        JsonOut out(text);
        out.beginObject().key("data");
        // A message that cannot be printed back gives "data": null rather than an error.
        if (const auto message = presenter(db).printedMessage(id))
            Presenter::writeMessage(out, *message, auth.me.id);
        else
            out.null();
        out.endObject();
        return text;
    };

    authed(Method::Post, R"(/api/v1/matchups/(\d+)/messages)",
           [this, store](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               const int64_t id = Http::pathId(req);
               const Json body = Http::body(req);
               Validator v(body);
               const auto text = ChatRules::messageText(v, "body", true);
               // Validation errors are thrown before any database work begins.
               v.check();
               Transaction tx(*m_db);
               const int64_t partner = partnerIn(tx.db(), id, auth.me.id);
               std::string answer
                   = store(tx.db(), id, auth, partner, *text, std::nullopt, std::nullopt);
               tx.commit();
               Http::jsonText(res, 201, std::move(answer));
           });

    authed(Method::Post, R"(/api/v1/matchups/(\d+)/photos)",
           [this, store](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               const int64_t id = Http::pathId(req);
               {
                   // Membership is checked before the upload is decoded and saved, so a stranger's
                   // matchup is refused without touching media. It is checked again inside the
                   // transaction, because the matchup may be deleted in between.
                   ReadLock db(*m_db);
                   partnerIn(db.db(), id, auth.me.id);
               }
               if (!req.has_file("photo"))
                   throw ApiError::field("photo", "Прикрепите фото.");
               Json fields = Json::object();
               // The optional caption arrives as a multipart part named body and goes through the
               // same message rules as the JSON field.
               if (req.has_file("body"))
                   fields["body"] = req.get_file_value("body").content;
               Validator v(fields);
               const auto text = ChatRules::messageText(v, "body", false);
               MediaStore::Decoded decoded = m_media.decodeUpload(
                   req.get_file_value("photo").content, MediaStore::kMaxChatPhotoBytes);
               // A decoding error becomes a field error on photo, so check reports it together
               // with any caption error.
               if (!decoded.error.empty())
                   v.fail("photo", decoded.error);
               v.check();
               // The file is saved before the transaction, so the catch below deletes it on any
               // failure, including a 404 from the second membership check, and then rethrows.
               const std::string file = m_media.save(decoded.image);
               try {
                   Transaction tx(*m_db);
                   const int64_t partner = partnerIn(tx.db(), id, auth.me.id);
                   std::string answer
                       = store(tx.db(), id, auth, partner, *text, file, std::nullopt);
                   tx.commit();
                   Http::jsonText(res, 201, std::move(answer));
               } catch (...) {
                   m_media.remove({file});
                   throw;
               }
           });

    authed(Method::Post, R"(/api/v1/matchups/(\d+)/gifts)",
           [this, store](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               const int64_t id = Http::pathId(req);
               const Json body = Http::body(req);
               Validator v(body);
               const auto gift = v.text("gift", "Выберите подарок.");
               // An unknown gift key is refused; when the gift field itself failed, gift is empty
               // and only that error is reported.
               if (gift && !Reference::findGift(*gift))
                   v.fail("gift", "Такого подарка нет.");
               v.check();
               Transaction tx(*m_db);
               const int64_t partner = partnerIn(tx.db(), id, auth.me.id);
               // A gift message has an empty body and no photo.
               std::string answer = store(tx.db(), id, auth, partner, "", std::nullopt, *gift);
               tx.commit();
               Http::jsonText(res, 201, std::move(answer));
           });

    authed(Method::Post, R"(/api/v1/matchups/(\d+)/read)",
           [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               const int64_t id = Http::pathId(req);
               Transaction tx(*m_db);
               partnerIn(tx.db(), id, auth.me.id);
               // Marks only the partner's messages that are still unread; a message with read_at
               // already set keeps its time, so a repeat call marks 0.
               tx->run("UPDATE messages SET read_at = ? WHERE matchup_id = ? AND sender_id != ?"
                       " AND read_at IS NULL",
                       Clock::now(), id, auth.me.id);
               // The number of rows changed by the update, read before the commit.
               const int marked = tx->changes();
               tx.commit();
               // unread_count is always 0 in this answer, because every unread partner message was
               // just marked.
               Http::json(res, 200, {{"data", {{"marked", marked}, {"unread_count", 0}}}});
           });

    authed(Method::Delete, R"(/api/v1/matchups/(\d+))",
           [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               const int64_t id = Http::pathId(req);
               Transaction tx(*m_db);
               partnerIn(tx.db(), id, auth.me.id);
               // Files leave media only after the commit, so a delete that is rolled back leaves
               // them in place.
               const auto files = People::removeMatchup(tx.db(), id);
               tx.commit();
               m_media.remove(files);
               Http::json(res, 200, {{"message", "Пара удалена."}});
           });

    // A message of one of the user's matchups: (matchup id, sender id).
    auto ownMessage = [](Database &db, int64_t messageId, int64_t me) {
        // The join limits the lookup to matchups the user is in; the sender and the photo let
        // callers check authorship and clean up the file.
        Query q = db.query("SELECT x.id, m.sender_id, m.photo_file FROM messages m"
                           " JOIN matchups x ON x.id = m.matchup_id"
                           " WHERE m.id = ?1 AND (x.user_a = ?2 OR x.user_b = ?2)",
                           messageId, me);
        if (!q.next())
            throw ApiError::notFound();
        // The third element is the message's photo file, empty when it has none.
        return std::make_tuple(q.i64(0), q.i64(1), q.optText(2));
    };

    authed(
        Method::Post, R"(/api/v1/messages/(\d+)/reaction)",
        [this, ownMessage](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
            const int64_t id = Http::pathId(req);
            const Json body = Http::body(req);
            Validator v(body);
            std::optional<std::string> reaction;
            // A null reaction skips the checks and is written unset; any other value must be text
            // found in Reference::reactions.
            if (!v.isNull("reaction")) {
                reaction = v.text("reaction", "Выберите реакцию.");
                const auto &known = Reference::reactions();
                if (reaction && std::find(known.begin(), known.end(), *reaction) == known.end())
                    v.fail("reaction", "Такой реакции нет.");
            }
            v.check();
            Transaction tx(*m_db);
            // Either member of the matchup may react; only deletion requires the sender.
            ownMessage(tx.db(), id, auth.me.id);
            tx->run("UPDATE messages SET reaction = ? WHERE id = ?", reaction, id);
            // Printed inside the transaction, so the answer shows the reaction just written.
            Json answer = {{"data", presenter(tx.db()).message(id, auth.me.id)}};
            tx.commit();
            Http::json(res, 200, answer);
        });

    authed(
        Method::Delete, R"(/api/v1/messages/(\d+))",
        [this, ownMessage](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
            const int64_t id = Http::pathId(req);
            Transaction tx(*m_db);
            const auto [matchupId, sender, photo] = ownMessage(tx.db(), id, auth.me.id);
            // Any member can find the message, but only its sender may delete it; everyone else
            // gets 403.
            if (sender != auth.me.id)
                throw ApiError(403, "Удалить можно только своё сообщение.");
            tx->run("DELETE FROM messages WHERE id = ?", id);
            tx.commit();
            // As with matchup deletion, the photo file is removed only after the commit.
            if (photo)
                m_media.remove({*photo});
            Http::json(res, 200, {{"message", "Сообщение удалено."}});
        });
}
