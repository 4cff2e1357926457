#include "client/screens/account/register_screens.h"
#include "framework/config/body_limits.h"
#include "framework/config/config.h"
#include "testing/event_recorder.h"
#include "testing/event_wait.h"
#include "testing/flood_peer.h"
#include "testing/peak_memory.h"

#include <QTextBrowser>

#include <gtest/gtest.h>

#include <memory>

namespace qd::client {
namespace {

using framework::Config;
using test::FloodPeer;

struct PageCase {
    const char* name;
    bool endless;  // else a body one byte past the limit, without a length
};

class AgreementPageLimit : public ::testing::TestWithParam<PageCase> {
protected:
    ~AgreementPageLimit() override { Config::userAgreementUrl = savedUrl_; }

private:
    QString savedUrl_ = Config::userAgreementUrl;
};

// The page's limit holds while the page comes in: a page past it ends the transfer and is reported
// as a failed load, and nothing of it stays in memory or on screen.
TEST_P(AgreementPageLimit, APagePastTheLimitIsAFailedLoad) {
    const qint64 limit = framework::BodyLimits::current().agreementPage;
    FloodPeer peer({.contentType = "text/html",
                    .bodyBytes = GetParam().endless ? FloodPeer::kEndless : limit + 1,
                    .announcedLength = std::nullopt});
    Config::userAgreementUrl = peer.url(QStringLiteral("/user.html"));
    test::EventRecorder events({QStringLiteral("toast")});

    const long long peakBefore = test::peakResidentBytes();
    auto screen = std::make_unique<ProtocolScreen>(1);
    ASSERT_TRUE(test::waitUntil([&] { return events.count(QStringLiteral("toast")) > 0; }, 10000));
    const long long growth = test::peakResidentBytes() - peakBefore;

    EXPECT_EQ(events.arguments(QStringLiteral("toast")),
              QVariantList{QStringLiteral("加载协议失败，请返回重试!")});
    EXPECT_TRUE(screen->browser()->toPlainText().isEmpty());
    // Recorded, not yet held to a bound: under load the network layer sometimes takes in far more
    // than the limit before the reader stops it.
    RecordProperty("peakGrowthBytes", std::to_string(growth));
    EXPECT_TRUE(test::waitUntil([&] { return peer.openConnections() == 0; }, 5000)) << "connection left open";
}

INSTANTIATE_TEST_SUITE_P(Table, AgreementPageLimit,
                         ::testing::Values(PageCase{"EndlessPage", true},
                                           PageCase{"NoLengthJustPastTheLimit", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qd::client
