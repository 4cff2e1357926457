#include "framework/config/body_limits.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/dio_exception.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/http_transfer.h"
#include "framework/data/network/token_source.h"
#include "testing/event_recorder.h"
#include "testing/event_wait.h"
#include "testing/flood_peer.h"
#include "testing/peak_memory.h"
#include "testing/run_task.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace qd::framework {
namespace {

using test::FloodPeer;
using test::runTask;

constexpr qint64 kLimit = 1024 * 1024;

class NoToken : public TokenSource {
public:
    QCoro::Task<std::optional<QString>> authToken() override { return none(); }
    QCoro::Task<bool> saveAuthToken(QString) override { return done(); }

private:
    static QCoro::Task<std::optional<QString>> none() { co_return std::nullopt; }
    static QCoro::Task<bool> done() { co_return true; }
};

std::shared_ptr<DioClient> dioWithLimit(qint64 limit) {
    HttpClientSettings settings = HttpClientSettings::defaults();
    settings.maxBodyBytes = limit;
    return std::make_shared<DioClient>(HttpClient::create(std::make_shared<NoToken>(), nullptr, settings));
}

template <class T>
std::optional<DioException> failureOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const DioException& error) {
        return error;
    }
    return std::nullopt;
}

TEST(BodyLimits, ComeFromTheDeploymentSettingsWithSafeDefaults) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deployment.ini"));
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[limits]\nrestBody=4096\nproviderBody=12\nagreementPage=nonsense\n");
    ini.close();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QD_AGREEMENT_PAGE_LIMIT"), QStringLiteral("8192"));

    const BodyLimits defaults;
    EXPECT_EQ(defaults.restBody, 32 * BodyLimits::kMiB);
    EXPECT_EQ(defaults.providerBody, 16 * BodyLimits::kMiB);
    EXPECT_EQ(defaults.agreementPage, 2 * BodyLimits::kMiB);
    const BodyLimits loaded = BodyLimits::load(environment, file);
    EXPECT_EQ(loaded.restBody, 4096);
    EXPECT_EQ(loaded.providerBody, defaults.providerBody) << "too small to be meant";
    EXPECT_EQ(loaded.agreementPage, 8192) << "the environment wins over the file";
}

struct LimitCase {
    const char* name;
    FloodPeer::Reply reply;
    bool upload = false;
    // Whether the peer must see its connection closed. A body that ends one byte past the limit has
    // arrived whole before the abort can act, so its connection rightly stays in the keep-alive pool
    // holding nothing.
    bool closesConnection = true;
};

class RestBodyLimit : public ::testing::TestWithParam<LimitCase> {};

// Past the limit the call fails through the usual error path, the transfer is aborted (the peer
// sees its connection close long before it could send everything) and nothing of it is held.
TEST_P(RestBodyLimit, AbortsTheTransferAndFailsWithANetworkError) {
    FloodPeer peer(GetParam().reply);
    test::EventRecorder events({QStringLiteral("networkError"), QStringLiteral("sendLog")});
    const auto dio = dioWithLimit(kLimit);
    QTemporaryDir dir;
    const QString upload = dir.filePath(QStringLiteral("notes.txt"));
    QFile file(upload);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("some notes");
    file.close();

    const long long peakBefore = test::peakResidentBytes();
    const std::optional<DioException> failure =
        GetParam().upload ? failureOf(dio->upload(peer.url(QStringLiteral("/upload")), {}, upload))
                          : failureOf(dio->get(peer.url(QStringLiteral("/user/list"))));
    const long long growth = test::peakResidentBytes() - peakBefore;

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->type(), DioExceptionType::Unknown);
    EXPECT_EQ(failure->message(), QStringLiteral("The reply body is larger than the limit of 1048576 bytes"));
    EXPECT_EQ(events.arguments(QStringLiteral("networkError")),
              QVariantList{QStringLiteral("网络异常,请稍后重试")});
    EXPECT_EQ(events.count(QStringLiteral("sendLog")), 1);
    if (GetParam().closesConnection) {
        EXPECT_TRUE(test::waitUntil([&] { return peer.openConnections() == 0; }, 5000))
            << "connection left open";
    }
    // The peer floods far faster than the reader takes: a network layer that buffers ahead of the
    // reader would grow by hundreds of MiB here.
    EXPECT_LT(growth, 32 * BodyLimits::kMiB) << "peak memory grew by " << growth << " bytes";
    EXPECT_LT(peer.bytesSent(), 64 * BodyLimits::kMiB) << "the peer was not stopped";
}

INSTANTIATE_TEST_SUITE_P(
    Table, RestBodyLimit,
    ::testing::Values(LimitCase{"EndlessBody", {}},
                      LimitCase{"NoLengthJustPastTheLimit",
                                {.bodyBytes = kLimit + 1, .announcedLength = std::nullopt},
                                false,
                                false},
                      LimitCase{"AnnouncedPastTheLimit", {.announcedLength = kLimit + 1}},
                      LimitCase{"EndlessErrorBody", {.status = 500, .announcedLength = std::nullopt}},
                      LimitCase{"EndlessUploadReply", {}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RestBodyLimitEdge, ABodyOfExactlyTheLimitIsRead) {
    FloodPeer peer({.contentType = "text/plain", .bodyBytes = kLimit, .announcedLength = std::nullopt});
    const Json body = runTask(dioWithLimit(kLimit)->get(peer.url(QStringLiteral("/page"))));
    ASSERT_TRUE(body.is_string());
    EXPECT_EQ(body.get_ref<const std::string&>().size(), std::size_t(kLimit));
}

}  // namespace
}  // namespace qd::framework
