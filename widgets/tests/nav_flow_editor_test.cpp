#include "widgets/editor/nav_flow_editor.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/network_module.h"
#include "framework/tests/widget_test_support.h"
#include "models/api/item_config_api.h"
#include "models/engine/info/nav_flow_info.h"
#include "testing/event_wait.h"
#include "testing/fake_clock.h"
#include "testing/font_coverage.h"
#include "testing/rest_gateway.h"
#include "testing/rest_reply.h"
#include "testing/run_task.h"
#include "testing/screenshots.h"
#include "testing/standin/standin_backend.h"
#include "testing/tests/standin_client.h"
#include "widgets/card/nav_item_cards.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qd::widgets {
namespace {

using framework::Json;
using test::RestReply;

constexpr qint64 kFlowId = 2;
const QString kFlowPath = QStringLiteral("/item/queryNavJsonInfo/2");
const QString kCataloguePath = QStringLiteral("/item/queryConfigResources/1");

// The editor over the stand-in's sample flow "nav-2" and catalogue of product line 1, signed in as
// the sample researcher.
class NavFlowEditorPage : public framework::testing::WidgetTest {
protected:
    NavFlowEditorPage() : savedRest_(framework::Endpoints::baseUrl) {
        settings.clock = &clock;
        settings.passwordIterations = 1000;
        framework::Endpoints::baseUrl = gateway.baseUrl();
        backend =
            std::make_unique<test::StandInBackend>(settings, dir.filePath(QStringLiteral("stand-in.json")));
        backend->install(gateway);
        framework::AuthApiSettings apiSettings;
        apiSettings.refreshSignSalt = settings.refreshSignSalt;
        framework::AuthApi auth(dio, apiSettings);
        tokens->token = test::runTask(auth.loginByPwd(QStringLiteral("13800000001"), settings.samplePassword,
                                                      100, true, {}, {}))
                            .token;
    }
    ~NavFlowEditorPage() override {
        delete page.data();
        framework::Endpoints::baseUrl = savedRest_;
    }

    // The stand-in's own answers, held back by the given delays so the order is known.
    void delayReplies(int flowMs, int catalogueMs) {
        const Json& quenby = backend->catalogue()["Quenby"];
        gateway.on(QByteArray("GET"), kFlowPath,
                   RestReply::envelope(200, quenby["navFlows"]["2"]).delayed(flowMs));
        gateway.on(QByteArray("GET"), kCataloguePath,
                   RestReply::envelope(200, quenby["navCategories"]["1"]).delayed(catalogueMs));
    }

    void open() {
        page = new NavFlowEditor(kFlowId, 1, api);
        changes = std::make_unique<QSignalSpy>(page.data(), &NavFlowEditor::pageChanged);
        page->resize(1280, 800);
        page->show();
    }

    bool waitForChanges(int count) {
        return test::waitUntil([&] { return changes->size() >= count; }, 5000);
    }

    QList<QString> cardTitles() const {
        QList<QString> titles;
        for (const NavItemCard* card : page->flowCards()) {
            titles << card->content().title;
        }
        return titles;
    }
    QList<bool> highlighted() const {
        QList<bool> out;
        for (const NavItemCard* card : page->flowCards()) {
            out << card->selected();
        }
        return out;
    }
    void press(int card) {
        const int before = int(changes->size());
        QTest::mouseClick(page->flowCards().at(card)->actionButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForChanges(before + 1));
    }

    QTemporaryDir dir;
    test::FakeClock clock;
    test::StandInSettings settings;
    test::RestGateway gateway;
    std::unique_ptr<test::StandInBackend> backend;
    std::shared_ptr<test::HeldToken> tokens = std::make_shared<test::HeldToken>();
    std::shared_ptr<framework::DioClient> dio = std::make_shared<framework::DioClient>(
        framework::NetworkModule::provideDio(tokens, std::make_shared<test::DiscardedLog>()));
    std::shared_ptr<models::ItemConfigApi> api = std::make_shared<models::ItemConfigApi>(dio);
    QPointer<NavFlowEditor> page;
    std::unique_ptr<QSignalSpy> changes;

private:
    QString savedRest_;
};

const QList<QString> kCards = {
    // Section one: two questionnaires and a welcome text (no card, but its slot).
    QStringLiteral("PHQ-9 抑郁筛查"), QStringLiteral("???"), QStringLiteral("匹兹堡睡眠质量指数"),
    QStringLiteral("???"), QStringLiteral("???"),
    // Section two: two tools. Section three has none.
    QStringLiteral("呼吸训练"), QStringLiteral("???"), QStringLiteral("情绪日记"), QStringLiteral("???")};

using Entry = NavFlowEditor::CatalogueEntry;

QList<Entry> entries(const QStringList& titles, const QString& action) {
    QList<Entry> out;
    for (const QString& title : titles) {
        out << Entry{title, action};
    }
    return out;
}

const QStringList kQuizzes = {QStringLiteral("PHQ-9 抑郁筛查"), QStringLiteral("广泛性焦虑量表 GAD-7"),
                              QStringLiteral("匹兹堡睡眠质量指数")};
const QStringList kTools = {QStringLiteral("呼吸训练"), QStringLiteral("助眠白噪音")};

TEST_F(NavFlowEditorPage, EitherReplyOrderEndsOnTheSamePage) {
    struct Case {
        const char* name;
        int flowMs;
        int catalogueMs;
    };
    const Case cases[] = {{"flow first", 0, 250}, {"catalogue first", 250, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delayReplies(c.flowMs, c.catalogueMs);
        open();
        EXPECT_EQ(page->flowPanelNote(), "暂无数据");
        EXPECT_EQ(page->cataloguePanelNote(), "暂无资源");

        ASSERT_TRUE(waitForChanges(1));
        if (c.flowMs == 0) {
            EXPECT_EQ(cardTitles(), kCards);
            EXPECT_EQ(page->cataloguePanelNote(), "暂无资源");
        } else {
            EXPECT_EQ(page->flowPanelNote(), "暂无数据");
            EXPECT_EQ(page->catalogueEntries().size(), 5);
        }

        ASSERT_TRUE(waitForChanges(2));
        EXPECT_EQ(page->flowPanelNote(), "");
        EXPECT_EQ(page->cataloguePanelNote(), "");
        EXPECT_EQ(cardTitles(), kCards);
        EXPECT_EQ(page->catalogueEntries(), entries(kQuizzes + kTools, QStringLiteral("新增")));
        EXPECT_EQ(page->flow()->categories.size(), 3);
        // Nothing chosen: every slot is highlighted, no item.
        EXPECT_EQ(highlighted(), (QList<bool>{false, true, false, true, true, false, true, false, true}));
        EXPECT_EQ(gateway.requestCount(kFlowPath), 1);
        EXPECT_EQ(gateway.requestCount(kCataloguePath), 1);
        delete page.data();
        gateway.clearRequests();
    }
}

TEST_F(NavFlowEditorPage, ChoosingAnItemNarrowsTheCatalogueToItsKindAndASlotClearsIt) {
    delayReplies(0, 0);
    open();
    ASSERT_TRUE(waitForChanges(2));

    press(2);  // "变更" of the sleep questionnaire
    ASSERT_NE(page->selectedNode(), nullptr);
    EXPECT_EQ(page->selectedNode()->nodeId, 3);
    EXPECT_EQ(highlighted(), (QList<bool>{false, false, true, false, false, false, false, false, false}));
    EXPECT_EQ(page->catalogueEntries(), entries(kQuizzes, QStringLiteral("替换")));

    press(7);  // another kind replaces the choice
    EXPECT_EQ(page->selectedNode()->nodeId, 7);
    EXPECT_EQ(page->catalogueEntries(), entries(kTools, QStringLiteral("替换")));

    press(4);  // a "新增" slot
    EXPECT_EQ(page->selectedNode(), nullptr);
    EXPECT_EQ(page->catalogueEntries(), entries(kQuizzes + kTools, QStringLiteral("新增")));
    EXPECT_EQ(highlighted(), (QList<bool>{false, true, false, true, true, false, true, false, true}));
    // Choosing asks nothing again.
    EXPECT_EQ(gateway.requestCount(kFlowPath), 1);
    EXPECT_EQ(gateway.requestCount(kCataloguePath), 1);
}

TEST_F(NavFlowEditorPage, ChoosingKeepsTheFlowPanelWhereItWasScrolled) {
    delayReplies(0, 0);
    open();
    ASSERT_TRUE(waitForChanges(2));
    QScrollBar* bar = page->flowScroll()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->maximum() > 0; }, 5000)) << "laid out";
    // Halfway down: a chosen card's border changes the rows' height by a pixel or two, so at the very
    // end the bar could move only because its maximum did.
    bar->setValue(bar->maximum() / 2);
    const int at = bar->value();
    press(7);
    QTest::qWait(20);
    EXPECT_EQ(page->flowScroll()->verticalScrollBar()->value(), at);
    press(8);
    QTest::qWait(20);
    EXPECT_EQ(page->flowScroll()->verticalScrollBar()->value(), at);
}

TEST_F(NavFlowEditorPage, AKindWithoutCatalogueEntriesLeavesOnlyTheHeader) {
    Json quizzesOnly = Json::array({backend->catalogue()["Quenby"]["navCategories"]["1"][0]});
    gateway.on(QByteArray("GET"), kCataloguePath, RestReply::envelope(200, quizzesOnly));
    open();
    ASSERT_TRUE(waitForChanges(2));
    press(5);  // a tool
    EXPECT_TRUE(page->catalogueEntries().isEmpty());
    EXPECT_EQ(page->cataloguePanelNote(), "");
}

TEST_F(NavFlowEditorPage, ARefusedRequestLeavesItsPanelAsItWas) {
    gateway.on(QByteArray("GET"), kFlowPath,
               RestReply::envelope(500, std::nullopt, QStringLiteral("导航不存在")));
    open();
    ASSERT_TRUE(waitForChanges(1));
    ASSERT_TRUE(gateway.waitForRequests(kFlowPath, 1));
    QTest::qWait(100);
    EXPECT_EQ(page->flowPanelNote(), "暂无数据");
    EXPECT_EQ(page->flow(), nullptr);
    EXPECT_EQ(page->catalogueEntries().size(), 5);

    // A flow without sections: an empty panel, not the note.
    delete page.data();
    gateway.on(QByteArray("GET"), kFlowPath,
               RestReply::envelope(200, Json(R"({"id":"nav-x","nodes":{},"chatFlowType":26})")));
    open();
    ASSERT_TRUE(waitForChanges(2));
    EXPECT_EQ(page->flowPanelNote(), "");
    EXPECT_TRUE(page->flowCards().isEmpty());
}

TEST_F(NavFlowEditorPage, ClosingBeforeTheRepliesIsHarmless) {
    delayReplies(150, 150);
    open();
    QTest::qWait(20);
    delete page.data();
    ASSERT_TRUE(gateway.waitForRequests(kFlowPath, 1));
    QTest::qWait(300);
    SUCCEED();
}

TEST_F(NavFlowEditorPage, Screens) {
    delayReplies(0, 0);
    for (const auto brightness : {framework::Brightness::Light, framework::Brightness::Dark}) {
        framework::applyTheme(framework::theme(brightness));
        const QString suffix =
            brightness == framework::Brightness::Light ? QStringLiteral("light") : QStringLiteral("dark");
        open();
        ASSERT_TRUE(waitForChanges(2));
        QTest::qWait(50);
        test::saveScreenshot(*page, QStringLiteral("nav_flow_editor_") + suffix);
        press(0);
        QTest::qWait(50);
        test::saveScreenshot(*page, QStringLiteral("nav_flow_editor_selected_") + suffix);
        const QStringList missing = test::textsWithoutGlyphs(page.data());
        EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
        delete page.data();
    }
    framework::applyTheme(framework::theme(framework::Brightness::Light));
}

}  // namespace
}  // namespace qd::widgets
