#include "framework/config/body_limits.h"
#include "tessary/core/provider/providers/aliyun_provider.h"
#include "tessary/core/provider/providers/openai_provider.h"
#include "tessary/core/provider/providers/provider_http_client.h"
#include "tessary/tests/provider_test_support.h"

#include "testing/event_wait.h"
#include "testing/flood_peer.h"
#include "testing/peak_memory.h"

#include <gtest/gtest.h>

#include <optional>

namespace qd::tessary {
namespace {

using framework::Json;
using test::FloodPeer;
using test::runTask;
using namespace testsupport;
using namespace std::chrono_literals;

constexpr qint64 kLimit = 1024 * 1024;
const QString kLimitText = QStringLiteral("The reply body is larger than the limit of 1048576 bytes");

// Peak growth allowed while a flood is refused at the 1 MiB limit: room for the network layer's
// buffers and a busy machine, far below what reading ahead of the limit would take.
constexpr long long kBoundBytes = 32LL * 1024 * 1024;

ProviderHttpSettings settingsFor(const FloodPeer& peer) {
    ProviderHttpSettings settings;
    settings.baseUrl = peer.baseUrl();
    settings.maxBodyBytes = kLimit;
    return settings;
}

std::optional<ProviderHttpError> httpFailureOf(QCoro::Task<Json> task) {
    try {
        runTask(std::move(task));
    } catch (const ProviderHttpError& error) {
        return error;
    }
    return std::nullopt;
}

struct AnswerCase {
    const char* name;
    FloodPeer::Reply reply;
};

class ProviderAnswerLimit : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ProviderAnswerLimit, AnAnswerPastTheLimitEndsTheCallWithAFailureNamingIt) {
    FloodPeer peer(GetParam().reply);
    const long long peakBefore = test::peakResidentBytes();
    const auto failure = httpFailureOf(
        ProviderHttpClient::postJson(settingsFor(peer), QStringLiteral("/chat/completions"), Json::object()));
    const long long growth = test::peakResidentBytes() - peakBefore;

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->description(), QStringLiteral("DioException [unknown]: ") + kLimitText);
    EXPECT_FALSE(failure->response()) << "nothing of the body is kept";
    EXPECT_TRUE(test::waitUntil([&] { return peer.openConnections() == 0; }, 5000)) << "connection left open";
    // The peer floods far faster than the reader takes: a network layer that buffered ahead of the
    // reader would grow by hundreds of MiB here.
    EXPECT_LT(growth, kBoundBytes) << "peak memory grew by " << growth << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProviderAnswerLimit,
    ::testing::Values(AnswerCase{"EndlessAnswer", {}},
                      AnswerCase{"NoLengthJustPastTheLimit",
                                 {.bodyBytes = kLimit + 1, .announcedLength = std::nullopt}},
                      AnswerCase{"AnnouncedPastTheLimit", {.announcedLength = kLimit + 1}},
                      AnswerCase{"EndlessErrorBody", {.status = 400, .announcedLength = std::nullopt}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProviderStreamLimit, TheBodyOfAFailedStreamIsReadUpToTheLimit) {
    FloodPeer peer({.status = 400, .contentType = "text/event-stream", .announcedLength = std::nullopt});
    std::optional<ProviderHttpError> failure;
    const long long peakBefore = test::peakResidentBytes();
    try {
        const ByteStream body = runTask(ProviderHttpClient::postStream(
            settingsFor(peer), QStringLiteral("/chat/completions"), Json::object()));
        ADD_FAILURE() << "the stream opened";
    } catch (const ProviderHttpError& error) {
        failure = error;
    }
    const long long growth = test::peakResidentBytes() - peakBefore;

    ASSERT_TRUE(failure && failure->response() && failure->response()->streamedBody);
    const StreamedErrorBody& body = *failure->response()->streamedBody;
    EXPECT_EQ(failure->statusCode(), 400);
    EXPECT_EQ(body.end, StreamedErrorBody::End::Failed);
    EXPECT_EQ(body.failure, QStringLiteral("DioException [unknown]: ") + kLimitText);
    EXPECT_TRUE(body.bytes.isEmpty());
    EXPECT_LT(growth, kBoundBytes) << "peak memory grew by " << growth << " bytes";
    EXPECT_TRUE(test::waitUntil([&] { return peer.openConnections() == 0; }, 5000)) << "connection left open";
}

// The members report the limit in their own error texts, with the deployment's limit.
TEST(ProviderBodyLimitTexts, MembersNameTheLimitInTheirErrors) {
    const QString limitText = QStringLiteral("The reply body is larger than the limit of %1 bytes")
                                  .arg(framework::BodyLimits::current().providerBody);
    FloodPeer peer({});
    const Json options = Json::object({{"baseUrl", peer.baseUrl().toStdString()}, {"apiKey", "sk-1"}});

    const auto openai = std::make_shared<OpenAIProvider>();
    EXPECT_EQ(failureText(openai->chatCompletions({Message::text("Hi")}, "gpt-4o", options)),
              QStringLiteral("OpenAI API request failed: DioException [unknown]: ") + limitText);

    FloodPeer failing({.status = 400, .contentType = "text/event-stream", .announcedLength = std::nullopt});
    const Json streamOptions =
        Json::object({{"baseUrl", failing.baseUrl().toStdString()}, {"apiKey", "sk-1"}});
    const auto aliyun = std::make_shared<AliyunProvider>(QString(), 5000ms);
    const StreamOutcome outcome =
        runTask(drain(aliyun->streamChatCompletions({Message::text("Hi")}, "qwen-plus", streamOptions)));
    EXPECT_TRUE(outcome.mapped);
    EXPECT_TRUE(outcome.failure.contains(
        QStringLiteral("Failed to read error stream: DioException [unknown]: ") + limitText))
        << outcome.failure.toStdString();
}

}  // namespace
}  // namespace qd::tessary
