#include "client/stores/session_store.h"
#include "models/api/session_api.h"
#include "models/tests/workbench_api_fixture.h"
#include "tessary/core/session/session_manager.h"
#include "tessary/core/session/session_storage.h"
#include "testing/event_wait.h"
#include "testing/fake_clock.h"
#include "testing/log_capture.h"
#include "testing/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::client {
namespace {

using framework::Json;
using tessary::Session;
using tessary::SessionMessage;
using tessary::SessionPtr;
using test::RestReply;
using test::runTask;

constexpr qint64 kUser = 1001;
constexpr qint64 kTwin = 7;
const QString kPagePath = QStringLiteral("/user/queryUserSessionPage");
const QString kSavePath = QStringLiteral("/user/saveUserSession");

Json record(qint64 id, const QString& uuid, qint64 userId, qint64 twinId, const Json& prompts) {
    return Json{{"id", id},
                {"uuid", uuid.toStdString()},
                {"userId", userId},
                {"twinId", twinId},
                {"title", "t"},
                {"tableType", 43},
                {"keyId", 12},
                {"createTime", 1705309200000},
                {"prompts", prompts.is_null() ? std::string() : prompts.dump()},
                {"detail", Json{{"uuid", uuid.toStdString()}, {"kivoId", "12"}}.dump()}};
}

Json page(const Json& items, qint64 total) {
    return Json{{"page", {{"size", 20}, {"total", total}, {"current", 1}}}, {"result", items}};
}

const Json kExchange = Json::array({{{"role", "user"}, {"content", "q"}}, {{"role", "assistant"}, {"content", "a"}}});

class SessionStoreTest : public models::test_support::WorkbenchApiTest {
public:
    SessionStoreTest()
        : storage(dir.filePath(QStringLiteral("sessions.db"))),
          store(std::make_shared<SessionStore>(std::make_shared<models::SessionApi>(dio), storage, clock, 0)) {}

    // A stored conversation of this context, with a usable key id.
    SessionPtr localSession(const QString& title, qint64 userId = kUser, int updatedDaysAgo = 0) {
        auto session = std::make_shared<Session>(Session::create(title, clock));
        session->userId = userId;
        session->twinId = kTwin;
        session->sandboxConfig = Json{{"kivoId", "12"}};
        session->addMessage(SessionMessage{.id = "m1", .role = "user", .content = "q"}, clock);
        session->addMessage(SessionMessage{.id = "m2", .role = "assistant", .content = title}, clock);
        session->updatedAt = clock.now().addDays(-updatedDaysAgo);
        runTask(storage.saveSession(session));
        return session;
    }

    Json savedPrompts(int index) const {
        return Json::parse(gateway.requests(kSavePath).at(index).json().at("prompts").get<std::string>());
    }

    QTemporaryDir dir;
    test::FakeClock clock;
    tessary::SessionStorage storage;
    std::shared_ptr<SessionStore> store;
};

// ---- List ----------------------------------------------------------------------------------------

TEST_F(SessionStoreTest, ServerPageIsListedWithoutAnotherAccountsRecords) {
    gateway.on(kPagePath, RestReply::envelope(200, page(Json::array({record(1, "a", kUser, kTwin, kExchange),
                                                                    record(2, "b", 2002, kTwin, kExchange),
                                                                    record(3, "c", kUser, 8, kExchange)}),
                                                       45)));
    runTask(store->initialize(kUser, kTwin));
    ASSERT_EQ(store->sessions().get().size(), 1);
    EXPECT_EQ(store->sessions().get().first().uuid, QStringLiteral("a"));
    EXPECT_TRUE(store->hasMore().get());
    EXPECT_FALSE(store->isOffline().get());
    EXPECT_EQ(gateway.requests(kPagePath).first().json().at("tableType"), 43);
}

TEST_F(SessionStoreTest, ServerDownShowsThisAccountsLocalSessionsNewestFirst) {
    localSession(QStringLiteral("old"), kUser, 2);
    localSession(QStringLiteral("new"), kUser, 0);
    localSession(QStringLiteral("someone else's"), 2002, 0);
    gateway.on(kPagePath, RestReply().dropped());
    runTask(store->loadSessions(kUser, kTwin));
    const auto& list = store->sessions().get();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).title, QStringLiteral("new"));
    EXPECT_EQ(list.at(1).title, QStringLiteral("old"));
    EXPECT_EQ(list.at(0).tableType, SessionStore::kListTableTypeBeforeInitialize);
    EXPECT_TRUE(store->isOffline().get());
    EXPECT_TRUE(store->errorMessage().get().has_value());
    EXPECT_FALSE(store->isLoading().get());
}

TEST_F(SessionStoreTest, ServerDownWithNoLocalSessionsKeepsTheList) {
    gateway.onSequence(kPagePath, {RestReply::envelope(200, page(Json::array({record(1, "a", kUser, kTwin, kExchange)}), 1)),
                                   RestReply().dropped()});
    runTask(store->loadSessions(kUser, kTwin));
    runTask(store->loadSessions(kUser, kTwin));
    EXPECT_EQ(store->sessions().get().size(), 1);
    EXPECT_TRUE(store->isOffline().get());
}

TEST_F(SessionStoreTest, ASecondLoadWhileOneRunsReturnsAtOnce) {
    gateway.on(kPagePath, RestReply::envelope(200, page(Json::array(), 0)).delayed(100));
    auto first = store->loadSessions(kUser, kTwin);
    EXPECT_TRUE(store->isLoading().get());
    EXPECT_FALSE(store->isEmpty());
    runTask(store->loadSessions(kUser, kTwin));
    runTask(std::move(first));
    EXPECT_EQ(gateway.requestCount(kPagePath), 1);
    EXPECT_FALSE(store->hasMore().get());
    EXPECT_TRUE(store->isEmpty());
}

// ---- Restore -------------------------------------------------------------------------------------

TEST_F(SessionStoreTest, RestoreUsesTheLocalCopyWithoutAsking) {
    const SessionPtr local = localSession(QStringLiteral("here"));
    const SessionPtr restored = runTask(store->restoreSession(kUser, kTwin, local->id));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->messages.size(), 2);
    EXPECT_EQ(gateway.requests().size(), 0);
}

TEST_F(SessionStoreTest, RestoreFetchesTheWholeRecordAndSkipsOnlyTheMalformedMessage) {
    const QString id = QStringLiteral("0b3c2d1e-aaaa-4bbb-8ccc-000000000001");
    gateway.on(QStringLiteral("/user/queryUserSessionByUuid/*"),
               RestReply::envelope(200, record(5, id, kUser, kTwin, Json())));
    Json prompts = kExchange;
    prompts.insert(prompts.begin() + 1, Json{{"role", 3}, {"content", "broken"}});
    gateway.on(QStringLiteral("/user/queryUserSession/5"), RestReply::envelope(200, record(5, id, kUser, kTwin, prompts)));

    const test::LogCapture logs("quillondesk.client");
    const SessionPtr restored = runTask(store->restoreSession(kUser, kTwin, id));
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->messages.size(), 2);
    EXPECT_EQ(restored->messages.at(1).content, QStringLiteral("a"));
    const auto cached = runTask(storage.loadSession(id, {0, kTwin, kUser}));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->messages.size(), 2);
    EXPECT_TRUE(logs.text().contains(id));
    EXPECT_FALSE(logs.text().contains(QStringLiteral("broken"))) << "ids and counts only";
}

TEST_F(SessionStoreTest, RestoreOfAMissingOrForeignRecordGivesNothingAndWritesNothing) {
    const QString id = QStringLiteral("0b3c2d1e-aaaa-4bbb-8ccc-000000000002");
    for (const RestReply& reply : {RestReply::envelope(200, Json()), RestReply().dropped(),
                                   RestReply::envelope(200, record(5, id, 2002, kTwin, kExchange))}) {
        gateway.on(QStringLiteral("/user/queryUserSessionByUuid/*"), reply);
        EXPECT_FALSE(runTask(store->restoreSession(kUser, kTwin, id)));
    }
    EXPECT_FALSE(runTask(storage.loadSession(id, {0, kTwin, kUser})));
    EXPECT_FALSE(runTask(storage.loadSession(id, {0, kTwin, 2002})));
}

// ---- Upload --------------------------------------------------------------------------------------

TEST_F(SessionStoreTest, SavesWithinThreeSecondsUploadTheLastStateOnce) {
    gateway.on(kSavePath, RestReply::envelope(200, Json::object()));
    tessary::SessionManager manager(QStringLiteral("sandbox"), storage, clock, {0, kTwin, kUser});
    const auto binding = store->attachToSessionManager(manager, QStringLiteral("sandbox"), [] { return kTwin; },
                                                       [] { return kUser; });
    const SessionPtr session = localSession(QStringLiteral("first"));
    const test::LogCapture logs("quillondesk.client");
    for (const char* answer : {"one", "two", "three"}) {
        session->messages.last().content = QString::fromUtf8(answer);
        runTask(manager.saveSession(session));
        clock.advance(1000);
    }
    clock.advance(1999);
    EXPECT_EQ(gateway.requestCount(kSavePath), 0);
    clock.advance(1);
    ASSERT_TRUE(gateway.waitForRequests(kSavePath, 1));
    EXPECT_EQ(savedPrompts(0).at(1).at("content"), "three");
    // The gateway sees the request before the reply has come back to the store.
    ASSERT_TRUE(test::waitUntil([&] { return !store->sessions().get().isEmpty(); }, 5000));
    clock.advance(10000);
    EXPECT_EQ(gateway.requestCount(kSavePath), 1);
    EXPECT_EQ(store->sessions().get().first().uuid, session->id);
    EXPECT_FALSE(logs.text().contains(QStringLiteral("three"))) << "ids and counts only";

    binding->dispose();
    runTask(manager.saveSession(session));
    EXPECT_EQ(store->pendingUploads(), 0);
}

TEST_F(SessionStoreTest, ASecondAttachDropsTheFirstBindingsPendingUploads) {
    gateway.on(kSavePath, RestReply::envelope(200, Json::object()));
    auto manager = std::make_unique<tessary::SessionManager>(QStringLiteral("s"), storage, clock,
                                                             tessary::SessionUserContext{0, kTwin, kUser});
    const auto ids = [] { return kUser; };
    const auto first = store->attachToSessionManager(*manager, QStringLiteral("s"), ids, ids);
    runTask(manager->saveSession(localSession(QStringLiteral("pending"))));
    EXPECT_EQ(store->pendingUploads(), 1);
    const auto second = store->attachToSessionManager(*manager, QStringLiteral("s"), ids, ids);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_EQ(store->pendingUploads(), 0);
    runTask(manager->saveSession(localSession(QStringLiteral("again"))));
    EXPECT_EQ(store->pendingUploads(), 1) << "one listener only";
    manager.reset();
    second->dispose();  // safe with the manager gone; drops what it scheduled
    EXPECT_EQ(store->pendingUploads(), 0);
    clock.advance(3000);
    QCoreApplication::processEvents();
    EXPECT_EQ(gateway.requestCount(kSavePath), 0);
}

TEST_F(SessionStoreTest, AnUploadAskedForWhileOneRunsIsRunAfterIt) {
    gateway.on(kSavePath, RestReply::envelope(200, Json::object()).delayed(100));
    const SessionPtr first = localSession(QStringLiteral("first"));
    auto second = std::make_shared<Session>(*first);
    second->messages.last().content = QStringLiteral("second");
    auto running = store->upsertSession(-1, kUser, kTwin, first);
    runTask(store->upsertSession(-1, kUser, kTwin, second));
    runTask(std::move(running));
    ASSERT_EQ(gateway.requestCount(kSavePath), 2);
    EXPECT_EQ(savedPrompts(1).at(1).at("content"), "second");
    ASSERT_EQ(store->sessions().get().size(), 1);
}

TEST_F(SessionStoreTest, PendingUploadsAreSentAtLogoutNotDropped) {
    gateway.on(kSavePath, RestReply::envelope(200, Json::object()));
    const SessionPtr session = localSession(QStringLiteral("pending"));
    store->scheduleUpsert(-1, kUser, kTwin, session);
    runTask(store->flushPendingUploads());
    EXPECT_EQ(gateway.requestCount(kSavePath), 1);
    store->dispose();
    clock.advance(5000);
    EXPECT_EQ(gateway.requestCount(kSavePath), 1);
}

TEST_F(SessionStoreTest, AFlushTakesThePendingUploadOver) {
    gateway.on(kSavePath, RestReply::envelope(200, Json::object()));
    const SessionPtr session = localSession(QStringLiteral("flushed"));
    store->scheduleUpsert(-1, kUser, kTwin, session);
    runTask(store->flushUpsert(-1, kUser, kTwin, session, 9));
    EXPECT_EQ(gateway.requestCount(kSavePath), 1);
    EXPECT_EQ(gateway.requests(kSavePath).first().json().at("keyId"), 9);
    clock.advance(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(gateway.requestCount(kSavePath), 1);
}

TEST_F(SessionStoreTest, AConversationWithoutContentIsListedThoughNothingIsSent) {
    gateway.on(kSavePath, RestReply::envelope(200, Json::object()));
    const SessionPtr session = localSession(QStringLiteral("blank"));
    for (SessionMessage& message : session->messages) {
        message.content = QStringLiteral("  ");
    }
    runTask(store->upsertSession(-1, kUser, kTwin, session));
    runTask(store->upsertSession(-1, kUser, kTwin, localSession(QStringLiteral("real"))));
    EXPECT_EQ(gateway.requestCount(kSavePath), 1);
    session->title = QStringLiteral("renamed");
    runTask(store->upsertSession(-1, kUser, kTwin, session));
    const auto& list = store->sessions().get();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).title, QStringLiteral("real"));
    EXPECT_EQ(list.at(1).title, QStringLiteral("renamed")) << "replaced where it stands";
}

TEST_F(SessionStoreTest, NoKeyIdOrNoIdsSendsNothing) {
    gateway.on(kSavePath, RestReply::envelope(200, Json::object()));
    const SessionPtr session = localSession(QStringLiteral("no key"));
    session->sandboxConfig.reset();
    runTask(store->upsertSession(-1, kUser, kTwin, session));
    runTask(store->upsertSession(-1, -1, -1, localSession(QStringLiteral("no ids"))));
    EXPECT_EQ(gateway.requestCount(kSavePath), 0);
    EXPECT_TRUE(store->sessions().get().isEmpty());
}

TEST_F(SessionStoreTest, DisposeCleansUpOldLocalSessionsOfItsContexts) {
    const SessionPtr old = localSession(QStringLiteral("old"), kUser, 31);
    const SessionPtr recent = localSession(QStringLiteral("recent"), kUser, 1);
    const SessionPtr foreign = localSession(QStringLiteral("foreign"), 2002, 31);
    gateway.on(kPagePath, RestReply().dropped());
    runTask(store->loadSessions(kUser, kTwin));
    store->dispose();
    QCoreApplication::processEvents();
    EXPECT_FALSE(runTask(storage.loadSession(old->id, {0, kTwin, kUser})));
    EXPECT_TRUE(runTask(storage.loadSession(recent->id, {0, kTwin, kUser})));
    EXPECT_TRUE(runTask(storage.loadSession(foreign->id, {0, kTwin, 2002})));
}

}  // namespace
}  // namespace qd::client
