#include "client/routes/pre_inquiry_args.h"
#include "client/screens/user_mode/research_user_mode_home.h"
#include "client/screens/user_mode/research_user_mode_home_page.h"
#include "client/screens/user_mode/research_user_mode_shell.h"
#include "client/tests/standin_client_session.h"
#include "client/tests/user_mode_services.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/json_parse.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/network_module.h"
#include "framework/ui/theme/research_theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "testing/config_snapshot.h"
#include "testing/event_recorder.h"
#include "testing/event_wait.h"
#include "testing/font_coverage.h"
#include "testing/rest_gateway.h"
#include "testing/rest_reply.h"
#include "testing/screenshots.h"
#include "testing/standin/standin_backend.h"
#include "testing/tests/standin_client.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace qd::client {
namespace {

using framework::Json;
using test::runTask;

// The subject-mode home over the stand-in's password check and in-memory preferences, signed in
// as the sample researcher.
class UserModeHome : public ::testing::Test {
protected:
    UserModeHome() { standIn.signIn(QStringLiteral("13800000001")); }
    ~UserModeHome() override { delete page.data(); }

    ResearchUserModeHomePage::Services services() {
        ResearchUserModeHomePage::Services s;
        s.authApi = auth;
        s.userId = [] { return qint64(1001); };
        s.preInquiryTplId = [] { return qint64(77); };
        s.currentSubject = [this] { return current; };
        s.setCurrentSubject = [this](const models::UserSubject& subject) { current = subject; };
        s.persistence = mode.persistence.get();
        s.go = [this](const QString& path) { went << path; };
        s.push = [this](const QString& path, const QVariant& extra) { pushed.append({path, extra}); };
        s.nowMs = [this] { return mode.clock.nowMs(); };
        return s;
    }

    void open(int width = 1280) {
        page = new ResearchUserModeHomePage(services());
        page->resize(width, 800);
        page->show();
        ASSERT_TRUE(test::waitUntil([&] { return !page->isLoading(); }, 3000));
        QTest::qWait(20);
    }

    void confirm(QLineEdit* field, const QString& text) {
        ASSERT_NE(field, nullptr);
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    void enterNumber(const QString& number) {
        confirm(page->subjectCodeField(), number);
        ASSERT_TRUE(test::waitUntil([&] { return page->context().has_value(); }, 3000));
    }

    // Types a password into the open dialog and waits for the check.
    void tryPassword(const QString& password) {
        confirm(page->passwordField(), password);
        ASSERT_TRUE(test::waitUntil([&] { return !page->isVerifyingPassword(); }, 5000));
        QTest::qWait(20);
    }

    QStringList toasts() const {
        QStringList out;
        for (const auto& [name, argument] : toastEvents.events) {
            out << argument.toString();
        }
        return out;
    }
    bool locked() { return runTask(mode.persistence->isActive()); }

    test::ConfigSnapshot config;
    UserModeServices mode;
    test::SignedInStandIn standIn{mode.clock};
    test::RestGateway& gateway = standIn.gateway;
    const test::StandInSettings& settings = standIn.settings;
    std::shared_ptr<framework::AuthApi> auth = standIn.auth;
    test::EventRecorder toastEvents{{QStringLiteral("toast")}};
    std::optional<models::UserSubject> current;
    QStringList went;
    QList<std::pair<QString, QVariant>> pushed;
    QPointer<ResearchUserModeHomePage> page;
};

TEST_F(UserModeHome, TheBodyStacksBelow900AndTheBarBelow760) {
    current = testSubject(5001, QStringLiteral("周子涵"));
    open();
    struct Case {
        int width;
        bool wide;
        bool split;
    };
    for (const Case& c : {Case{1280, true, true}, Case{900, true, true}, Case{899, false, true},
                          Case{760, false, true}, Case{759, false, false}, Case{901, true, true}}) {
        page->resize(c.width, 800);
        QTest::qWait(5);
        EXPECT_EQ(page->home()->isWide(), c.wide) << c.width;
        EXPECT_EQ(page->home()->isBarSplit(), c.split) << c.width;
        EXPECT_EQ(page->home()->findChild<QWidget*>(QStringLiteral("compactScroll")) != nullptr, !c.wide)
            << c.width;
    }
}

TEST_F(UserModeHome, ABlankNameCountsAsNoSubjectAndAsksForANumber) {
    current = testSubject(5001, QStringLiteral("   "));
    open();
    EXPECT_EQ(page->title(), "用户模式");
    ASSERT_TRUE(test::waitUntil([&] { return page->subjectCodeField() != nullptr; }, 1000));
    EXPECT_EQ(page->subjectCodeField()->placeholderText(), "请输入编号");
    EXPECT_EQ(page->subjectCodeField()->echoMode(), QLineEdit::Normal);

    confirm(page->subjectCodeField(), QStringLiteral("   "));
    EXPECT_EQ(toasts(), QStringList{"请输入编号"});
    EXPECT_NE(page->subjectCodeField(), nullptr) << "the dialog stays open";
    EXPECT_FALSE(locked());
}

TEST_F(UserModeHome, ANumberIsStoredTrimmedAndSwitchesTheModeOn) {
    open();
    ASSERT_TRUE(test::waitUntil([&] { return page->subjectCodeField() != nullptr; }, 1000));
    enterNumber(QStringLiteral("  A-017  "));
    EXPECT_EQ(page->subject()->name, "A-017");
    EXPECT_EQ(page->subject()->subjectNum, "A-017");
    EXPECT_EQ(page->subject()->id, -1);
    EXPECT_EQ(page->subject()->groupId, -1);
    EXPECT_EQ(page->subject()->baseTime, mode.clock.nowMs());
    EXPECT_EQ(current->name, "A-017") << "the research store holds it too";
    EXPECT_EQ(page->subjectCodeField(), nullptr);
    EXPECT_TRUE(locked());
    EXPECT_EQ(page->title(), "A-017");
    const auto saved = runTask(mode.persistence->restoreCurrentVersion());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->toUserSubject()->subjectNum, "A-017");
}

TEST_F(UserModeHome, LeavingTheModeTakesTheAccountPasswordExactlyAsTyped) {
    open();
    ASSERT_TRUE(test::waitUntil([&] { return page->subjectCodeField() != nullptr; }, 1000));
    enterNumber(QStringLiteral("A-017"));
    page->home()->findChild<QPushButton*>(QStringLiteral("exitMode"))->click();
    ASSERT_NE(page->passwordField(), nullptr);
    EXPECT_EQ(page->passwordField()->echoMode(), QLineEdit::Password);

    confirm(page->passwordField(), QString());
    EXPECT_EQ(toasts().last(), "请输入密码");
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/auth/verifyPassword")), 0);

    tryPassword(QStringLiteral("wrong"));
    EXPECT_EQ(toasts().last(), "密码错误");
    tryPassword(QStringLiteral(" ") + settings.samplePassword + QStringLiteral(" "));
    EXPECT_EQ(toasts().last(), "密码错误") << "the password is not trimmed";
    EXPECT_EQ(gateway.requests(QStringLiteral("/auth/verifyPassword")).last().json().at("password"),
              Json((QStringLiteral(" ") + settings.samplePassword + QStringLiteral(" ")).toStdString()));

    gateway.on("POST", QStringLiteral("/auth/verifyPassword"),
               test::RestReply::envelope(500, std::nullopt, QStringLiteral("服务异常")));
    tryPassword(settings.samplePassword);
    EXPECT_EQ(toasts().last(), "密码错误") << "a failing check counts as wrong";
    EXPECT_TRUE(locked());
    EXPECT_TRUE(went.isEmpty());
    EXPECT_NE(page->passwordField(), nullptr);
    EXPECT_EQ(gateway.requestCount(QStringLiteral("/auth/verifyPassword")), 3)
        << "one request per confirmation";

    standIn.backend->install(gateway);
    tryPassword(settings.samplePassword);
    EXPECT_FALSE(locked());
    EXPECT_EQ(went, QStringList{"/dashboard"});
    EXPECT_FALSE(page->context().has_value());
    EXPECT_FALSE(page->subject().has_value());
    EXPECT_EQ(page->passwordField(), nullptr);
}

TEST_F(UserModeHome, APageClosedDuringTheCheckNeitherLeavesNorUnlocks) {
    runTask(mode.persistence->activate(testSubject(5002, QStringLiteral("陈思远"))));
    open();
    page->pressExit();
    page->passwordField()->setText(settings.samplePassword);
    page->verifyAndExit();
    page->verifyAndExit();
    delete page.data();
    ASSERT_TRUE(test::waitUntil(
        [&] { return gateway.requestCount(QStringLiteral("/auth/verifyPassword")) == 1; }, 3000))
        << "a second confirmation while the first is under way sends nothing";
    QTest::qWait(300);
    EXPECT_TRUE(went.isEmpty());
    EXPECT_TRUE(locked());
}

TEST_F(UserModeHome, WithoutASavedModeExitLeavesAtOnceAndChoosingASubjectOpensTheList) {
    current = testSubject(5001, QStringLiteral("周子涵"));
    open();
    EXPECT_EQ(page->subjectCodeField(), nullptr) << "the store's subject is enough";
    page->pressExit();
    EXPECT_EQ(page->passwordField(), nullptr);
    EXPECT_EQ(went, QStringList{"/dashboard"});
    page->selectSubject();
    EXPECT_EQ(went.last(), "/subject");
}

TEST_F(UserModeHome, WhileTheModeIsSavedASubjectIsChosenByNumberOnly) {
    runTask(mode.persistence->activate(testSubject(5002, QStringLiteral("陈思远"))));
    current = testSubject(5001, QStringLiteral("周子涵"));
    open();
    EXPECT_EQ(page->subject()->id, 5001) << "the research store's subject wins over the saved one";
    page->selectSubject();
    EXPECT_NE(page->subjectCodeField(), nullptr);
    EXPECT_TRUE(went.isEmpty()) << "the researcher's subject list stays closed";
}

TEST_F(UserModeHome, ThePreInquiryOfANumberMadeSubject) {
    open();
    ASSERT_TRUE(test::waitUntil([&] { return page->subjectCodeField() != nullptr; }, 1000));
    EXPECT_TRUE(page->buildPreInquiryExtra().isEmpty());
    page->home()->findChild<QPushButton*>(QStringLiteral("preInquiryCard"))->click();
    EXPECT_EQ(went, QStringList{"/subject"}) << "no subject and no saved mode: the subject list";

    enterNumber(QStringLiteral("B-002"));
    framework::Config::productLine = 1;
    const QVariantMap extra = page->buildPreInquiryExtra();
    EXPECT_EQ(extra.value("title"), "B-002");
    EXPECT_EQ(extra.value("tplId"), 77);
    EXPECT_EQ(extra.value("modeName"), "subject");
    EXPECT_EQ(extra.value("versionCode"), "res");
    EXPECT_EQ(extra.value("entryRoute"), "/subject/detail");
    EXPECT_EQ(extra.value("twinId"), -1);
    EXPECT_EQ(extra.value("patientId"), -1);
    EXPECT_EQ(extra.value("subjectName"), "B-002");
    EXPECT_EQ(extra.value("subjectNum"), "B-002");
    EXPECT_FALSE(extra.value("subjectIndex").isValid());
    EXPECT_EQ(extra.value("productLine"), 1);
    EXPECT_EQ(extra.value("subject").toMap().value("subjectNum"), "B-002");
    const PreInquiryArgs args = PreInquiryArgs::fromExtra(extra);
    ASSERT_TRUE(args.subject.has_value());
    EXPECT_EQ(args.subject->subjectNum, "B-002");
    EXPECT_EQ(args.twinId, -1);

    page->home()->findChild<QPushButton*>(QStringLiteral("preInquiryCard"))->click();
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed[0].first, "/preinquiry");
}

TEST_F(UserModeHome, ScreenshotsOfTheHomeAndTheShellInBothThemes) {
    current = testSubject(5001, QStringLiteral("周子涵"));
    for (const auto& [theme, name] : {std::pair{framework::ResearchTheme::lightTheme(), "light"},
                                      std::pair{framework::ResearchTheme::darkTheme(), "dark"}}) {
        framework::applyTheme(theme);
        delete page.data();
        open();
        test::saveScreenshot(*page, QStringLiteral("subject_home_wide_%1").arg(name));
        EXPECT_TRUE(test::textsWithoutGlyphs(page).isEmpty())
            << test::textsWithoutGlyphs(page).join(u'|').toStdString();
        page->resize(720, 1000);
        QTest::qWait(50);
        test::saveScreenshot(*page, QStringLiteral("subject_home_compact_%1").arg(name));

        auto* body = new QLabel(QStringLiteral("资源库内容"));
        body->setAlignment(Qt::AlignCenter);
        body->setStyleSheet(QStringLiteral("color: #667085;"));
        int exits = 0;
        ResearchUserModeShell shell(QStringLiteral("资源库"),
                                    QStringLiteral("当前处于用户模式，资源库仅提供回到被试详情的入口"), body,
                                    {}, [&exits] { ++exits; });
        shell.resize(1280, 800);
        shell.show();
        QTest::qWait(50);
        test::saveScreenshot(shell, QStringLiteral("subject_shell_%1").arg(name));
        EXPECT_TRUE(test::textsWithoutGlyphs(&shell).isEmpty());
        shell.findChild<QPushButton*>(QStringLiteral("shellExit"))->click();
        EXPECT_EQ(exits, 1);
    }
    framework::applyTheme(framework::ResearchTheme::lightTheme());
}

}  // namespace
}  // namespace qd::client
