#include "client/screens/account/account_look.h"
#include "client/screens/account/app_selection_screen.h"
#include "client/screens/account/code_screen.h"
#include "client/screens/account/entry_screens.h"
#include "client/screens/account/login_screen.h"
#include "client/screens/account/profile_screen.h"
#include "client/screens/account/register_screens.h"
#include "client/tests/client_test_support.h"
#include "framework/config/config.h"
#include "framework/core/json.h"
#include "framework/core/locator.h"
#include "framework/data/api/auth_repository.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "framework/ui/widgets/inputs/form_fields.h"
#include "framework/ui/widgets/inputs/text_field.h"
#include "testing/closed_port.h"
#include "testing/event_recorder.h"
#include "testing/fake_clock.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/font_coverage.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "testing/screenshots.h"
#include "testing/standin/standin_backend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QComboBox>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace qd::client {
namespace {

using framework::AuthStore;
using framework::Config;
using framework::Locator;
using test::EventRecorder;

const QString kResearcher = QStringLiteral("13800000001");
const QString kPending = QStringLiteral("13800000003");

void settle(int rounds = 10) {
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
    }
}

// The application started in-process against a stand-in backend on loopback; screens are shown in
// a window of their own and driven with keys and clicks.
class AccountScreens : public ::testing::Test {
protected:
    AccountScreens() {
        settings.clock = &backendClock;
        settings.passwordIterations = 1000;
        backend = std::make_unique<test::StandInBackend>(settings);
        backend->install(gateway);
        app = std::make_unique<test::RunningApp>();
        window.resize(1280, 800);
        window.show();
    }
    ~AccountScreens() override {
        delete screen.data();
        app.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(app->started);
        framework::applyTheme(framework::theme(framework::Brightness::Light));
    }

    std::shared_ptr<AuthStore> auth() const { return Locator::instance().get<AuthStore>(); }

    template <class Screen, class... Args>
    Screen* show(Args&&... args) {
        delete screen.data();
        auto* made = new Screen(std::forward<Args>(args)...);
        made->setParent(&window);
        made->resize(window.size());
        made->show();
        screen = made;
        settle();
        return made;
    }
    template <class T = QPushButton>
    T* child(const char* name) const {
        return screen->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* editorOf(const char* name) const {
        auto* field = screen->findChild<framework::TextField*>(QString::fromLatin1(name));
        if (!field) {
            field = screen->findChild<QWidget*>(QString::fromLatin1(name))->findChild<framework::TextField*>();
        }
        return qobject_cast<QLineEdit*>(field->editor());
    }
    void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    void type(QLineEdit* editor, const QString& text) {
        editor->setFocus();
        bool ascii = true;
        for (const QChar c : text) {
            ascii = ascii && c.unicode() < 128;
        }
        if (ascii) {
            QTest::keyClicks(editor, text);
        } else {
            // Key events cannot carry Chinese: the text arrives as an input method would send it.
            editor->insert(text);
        }
        settle();
    }
    // Accepts the service agreement the login screen opens with.
    void acceptAgreement() {
        settle();
        const auto open = framework::ModalOverlay::openOver(&window);
        ASSERT_FALSE(open.isEmpty());
        click(open.last()->dialog()->findChild<QPushButton*>(QStringLiteral("privacyAccept")));
    }
    LoginScreen* openLogin(bool internal) {
        Config::isInternal = internal;
        Config::enablePwdLogin = internal;
        Config::needRegister = internal;
        Config::showMerchants = !internal;
        auto* login = show<LoginScreen>(LoginScreen::Options{[this] { ++quits; }});
        acceptAgreement();
        return login;
    }
    void tickAgreement() {
        click(child<QCheckBox>("agreementTick"));
        settle();
    }
    // The last place the screens or the store asked the shell to go to.
    QString location() const {
        const auto gone = events.arguments(QStringLiteral("routerGo"));
        return gone.isEmpty() ? QString() : gone.last().toString();
    }
    bool waitForLocation(const QString& location) {
        if (test::waitUntil([&] { return this->location() == location; }, 5000)) {
            return true;
        }
        ADD_FAILURE() << "after " << events.lines().join(QStringLiteral(", ")).toStdString();
        return false;
    }
    const test::HttpRequest* lastRequest(const QString& pathPart) const {
        const auto& log = gateway.requests();
        for (auto it = log.crbegin(); it != log.crend(); ++it) {
            if (it->path.contains(pathPart)) {
                return &*it;
            }
        }
        return nullptr;
    }
    // Signs in on the internal network's login screen with an account or mobile number and a password.
    void passwordLogin(const QString& identity, const QString& password) {
        openLogin(true);
        type(editorOf("identityField"), identity);
        type(editorOf("passwordField"), password);
        tickAgreement();
        click(child("signInButton"));
    }
    // Signs in through the login screen with the stand-in's code.
    void codeLogin(const QString& phone) {
        openLogin(false);
        type(editorOf("identityField"), phone);
        tickAgreement();
        click(child("signInButton"));
        ASSERT_TRUE(waitForLocation(QStringLiteral("/login/code/") + phone));
        show<CodeScreen>();
        type(screenAs<CodeScreen>()->pinInput()->editor(), settings.smsCode);
        QTest::keyClick(screenAs<CodeScreen>()->pinInput()->editor(), Qt::Key_Return);
        ASSERT_TRUE(test::waitUntil([&] { return auth()->userInfo().get().has_value() &&
                                                 auth()->userInfo().get()->phoneNumber == phone; },
                                    5000));
        settle();
    }
    template <class T>
    T* screenAs() const {
        return qobject_cast<T*>(screen.data());
    }

    test::FakeClock backendClock;
    test::StandInSettings settings;
    test::RestGateway gateway;
    std::unique_ptr<test::StandInBackend> backend;
    test::BackendAt backendAt{gateway.port(), test::closedLoopbackPort()};
    std::unique_ptr<test::RunningApp> app;
    QWidget window;
    QPointer<QWidget> screen;
    int quits = 0;
    EventRecorder events{{QStringLiteral("toast"), QStringLiteral("routerGo"), QStringLiteral("loginSuccess"),
                          QStringLiteral("relogin"), QStringLiteral("versionUpdate")}};
};

TEST_F(AccountScreens, InternalLoginShowsAccountPasswordAndRegistration) {
    openLogin(true);
    EXPECT_NE(child<QWidget>("networkChooser"), nullptr);
    EXPECT_EQ(child<QWidget>("merchantChooser"), nullptr);
    EXPECT_NE(child<QWidget>("passwordField"), nullptr);
    EXPECT_EQ(child("signInButton")->text(), QStringLiteral("登录"));
    EXPECT_NE(child("registerButton"), nullptr);
    EXPECT_EQ(child("modeToggle"), nullptr);
}

TEST_F(AccountScreens, InternetLoginShowsOnlyTheCodeRequest) {
    openLogin(false);
    EXPECT_NE(child<QWidget>("networkChooser"), nullptr);
    EXPECT_NE(child<QWidget>("merchantChooser"), nullptr);
    EXPECT_EQ(child<QWidget>("passwordField"), nullptr);
    EXPECT_EQ(child("signInButton")->text(), QStringLiteral("获取验证码"));
    EXPECT_EQ(child("registerButton"), nullptr);
}

TEST_F(AccountScreens, SwitchingNetworkCrossFadesTheIdentityField) {
    openLogin(true);
    auto* network = child<QComboBox>("networkChooser");
    ASSERT_NE(network, nullptr);
    const auto crossFade = [&]() -> QVariantAnimation* {
        auto* field = child<QWidget>("identityField");
        return field ? field->findChild<QVariantAnimation*>(QStringLiteral("identityCrossFade")) : nullptr;
    };
    EXPECT_EQ(crossFade(), nullptr) << "the first form comes in with the card, not with a cross-fade";

    emit network->activated(1);  // 外网: the account field gives way to the mobile-number field
    settle();
    QVariantAnimation* fade = crossFade();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->duration(), 220);
    auto* picture = child<QLabel>("previousIdentityField");
    ASSERT_NE(picture, nullptr);
    auto* newField = child<QWidget>("identityField");
    fade->setCurrentTime(110);
    const auto opacity = [](QWidget* widget) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    EXPECT_NEAR(opacity(newField), 0.5, 0.05);
    EXPECT_NEAR(opacity(picture), 0.5, 0.05);
    EXPECT_EQ(picture->geometry(), newField->geometry());
    fade->setCurrentTime(220);
    settle();
    EXPECT_EQ(child<QLabel>("previousIdentityField"), nullptr);
    EXPECT_EQ(child<QWidget>("identityField")->graphicsEffect(), nullptr);

    // A rebuild that keeps the kind of field does not fade.
    emit child<QComboBox>("networkChooser")->activated(1);
    settle();
    EXPECT_EQ(crossFade(), nullptr);
}

TEST_F(AccountScreens, LoginChecksAnswerWithTheirToasts) {
    struct Case {
        const char* name;
        bool internal;
        const char* identity;
        const char* password;
        bool tick;
        const char* toast;
    };
    const Case cases[] = {
        {"no account", true, "", "secret1", true, "请输入账号"},
        {"ten digits are no number", false, "1380000000", "", true, "请输入手机号"},
        {"short password", true, "researcher", "abc12", true, "请填写正确的密码"},
        {"agreement not ticked", true, "researcher", "standin123", false, "请阅读并同意用户协议和隐私协议"},
    };
    for (const Case& c : cases) {
        openLogin(c.internal);
        events.clear();
        type(editorOf("identityField"), QString::fromUtf8(c.identity));
        if (c.internal) {
            type(editorOf("passwordField"), QString::fromUtf8(c.password));
        }
        if (c.tick) {
            tickAgreement();
        }
        click(child("signInButton"));
        EXPECT_EQ(events.arguments(QStringLiteral("toast")), QVariantList{QString::fromUtf8(c.toast)}) << c.name;
        EXPECT_EQ(events.count(QStringLiteral("routerGo")), 0) << c.name;
    }
}

TEST_F(AccountScreens, PasswordFieldTakesNoSixteenthCharacter) {
    openLogin(true);
    type(editorOf("passwordField"), QStringLiteral("abcdefghij123456"));
    EXPECT_EQ(editorOf("passwordField")->text(), QStringLiteral("abcdefghij12345"));
}

TEST_F(AccountScreens, RefusingTheAgreementEndsTheApplication) {
    Config::isInternal = true;
    show<LoginScreen>(LoginScreen::Options{[this] { ++quits; }});
    const auto open = framework::ModalOverlay::openOver(&window);
    ASSERT_FALSE(open.isEmpty());
    click(open.last()->dialog()->findChild<QPushButton*>(QStringLiteral("privacyRefuse")));
    EXPECT_EQ(quits, 1);
}

TEST_F(AccountScreens, AccountNameSignsInThroughTheAccountLogin) {
    passwordLogin(QStringLiteral("researcher"), settings.samplePassword);
    ASSERT_TRUE(waitForLocation(QStringLiteral("/appSelection")));
    EXPECT_NE(lastRequest(QStringLiteral("/workbench/hospital/loginByAccount")), nullptr);
    EXPECT_EQ(events.count(QStringLiteral("loginSuccess")), 1);
}

TEST_F(AccountScreens, MobileNumberSignsInThroughThePasswordLogin) {
    passwordLogin(kResearcher, settings.samplePassword);
    ASSERT_TRUE(waitForLocation(QStringLiteral("/appSelection")));
    EXPECT_NE(lastRequest(QStringLiteral("/auth/loginByPwd")), nullptr);
}

TEST_F(AccountScreens, WrongPasswordStaysOnTheLogin) {
    passwordLogin(kResearcher, QStringLiteral("wrong-pass"));
    ASSERT_TRUE(test::waitUntil([&] { return lastRequest(QStringLiteral("/auth/loginByPwd")) != nullptr; }, 5000));
    settle(50);
    EXPECT_EQ(events.count(QStringLiteral("loginSuccess")), 0);
    EXPECT_EQ(editorOf("identityField")->text(), kResearcher);
}

TEST_F(AccountScreens, CodeLoginEndsOnTheEditionChooser) {
    codeLogin(kResearcher);
    ASSERT_TRUE(waitForLocation(QStringLiteral("/appSelection")));
    EXPECT_EQ(events.count(QStringLiteral("loginSuccess")), 1);
}

TEST_F(AccountScreens, CardsScaleInToTheirFullWidth) {
    const struct {
        const char* screen;
        std::function<void()> show;
        int start;  // the width cap when the screen opens
        int full;
    } cases[] = {
        {"login", [&] { openLogin(false); }, 499, 520},  // 96 % of 520
        {"code, never narrower than its six cells", [&] { show<CodeScreen>(); }, 400, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        c.show();
        auto* card = screen->findChild<QFrame*>(QStringLiteral("accountCard"));
        ASSERT_NE(card, nullptr);
        auto* scaleIn = card->findChild<QVariantAnimation*>(QStringLiteral("cardScaleIn"));
        ASSERT_NE(scaleIn, nullptr);
        EXPECT_EQ(scaleIn->duration(), 420);
        EXPECT_EQ(scaleIn->easingCurve().type(), QEasingCurve::OutCubic);
        scaleIn->setCurrentTime(1);  // the first frame
        EXPECT_EQ(card->maximumWidth(), c.start);
        scaleIn->setCurrentTime(210);
        EXPECT_GE(card->maximumWidth(), c.start);
        EXPECT_LE(card->maximumWidth(), c.full);
        scaleIn->setCurrentTime(scaleIn->duration());
        EXPECT_EQ(card->maximumWidth(), c.full);
        settle();
        EXPECT_GE(card->width(), card->minimumSizeHint().width());
    }
}

TEST_F(AccountScreens, SignInScreensStayLightInTheDarkTheme) {
    framework::applyTheme(framework::theme(framework::Brightness::Dark));
    openLogin(false);
    EXPECT_EQ(framework::currentTheme().brightness, framework::Brightness::Light);
    type(editorOf("identityField"), kResearcher);
    // What is typed is dark on the white card.
    EXPECT_LT(editorOf("identityField")->palette().color(QPalette::Text).lightnessF(), 0.3);
    show<ProfileScreen>();  // past the sign-in: the user's theme again
    EXPECT_EQ(framework::currentTheme().brightness, framework::Brightness::Dark);
}

TEST_F(AccountScreens, LoadingDotsBounceOneAfterAnother) {
    auto* dots = new BusyDots(34, &window);
    auto* cycle = dots->findChild<QVariantAnimation*>(QStringLiteral("busyDotsCycle"));
    ASSERT_NE(cycle, nullptr);
    EXPECT_EQ(cycle->duration(), 1400);
    EXPECT_EQ(cycle->loopCount(), -1);
    const struct {
        int time;
        int risingDot;
    } cases[] = {{140, 0}, {420, 1}, {700, 2}};
    for (const auto& c : cases) {
        cycle->setCurrentTime(c.time);
        for (int i = 0; i < 3; ++i) {
            if (i == c.risingDot) {
                EXPECT_GT(dots->lift(i), 0.5) << c.time << " dot " << i;
            }
        }
    }
    cycle->setCurrentTime(1390);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dots->lift(i), 0) << "dot " << i << " rests at the end of the cycle";
    }
    delete dots;
}

TEST_F(AccountScreens, EachNewCodeDigitGrowsIn) {
    show<CodeScreen>();
    PinInput* pin = screenAs<CodeScreen>()->pinInput();
    auto* grow = pin->findChild<QVariantAnimation*>(QStringLiteral("digitGrow"));
    ASSERT_NE(grow, nullptr);
    EXPECT_EQ(grow->duration(), 180);
    pin->editor()->setFocus();
    QTest::keyClick(pin->editor(), Qt::Key_4);
    EXPECT_EQ(grow->state(), QAbstractAnimation::Running);
    grow->setCurrentTime(90);
    EXPECT_GT(pin->newDigitScale(), 0.0);
    EXPECT_LT(pin->newDigitScale(), 0.5) << "eases in: slow at first";
    grow->setCurrentTime(grow->duration());
    EXPECT_EQ(pin->newDigitScale(), 1.0);
    QTest::keyClick(pin->editor(), Qt::Key_Backspace);
    EXPECT_NE(grow->state(), QAbstractAnimation::Running);
    EXPECT_EQ(pin->newDigitScale(), 1.0);
}

TEST_F(AccountScreens, CodeScreenSendsWhatIsTypedAndTheServerDecides) {
    struct Case {
        const char* name;
        QString phone;
        QString typed;
        qint64 waitMs;         // time passing on the backend before the code is typed
        QString endsOn;        // empty: no route, nobody signed in
    };
    const Case cases[] = {
        {"wrong code", kResearcher, QStringLiteral("000000"), 0, {}},
        {"expired code", kResearcher, settings.smsCode, settings.smsCodeLifetimeMs + 1000, {}},
        {"three digits are sent as typed", kResearcher, QStringLiteral("246"), 0, {}},
        {"an account under review ends on its review screen", kPending, settings.smsCode, 0,
         QStringLiteral("/login/review/5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        gateway.clearRequests();
        openLogin(false);
        type(editorOf("identityField"), c.phone);
        tickAgreement();
        click(child("signInButton"));
        ASSERT_TRUE(waitForLocation(QStringLiteral("/login/code/") + c.phone));
        backendClock.advance(c.waitMs);
        show<CodeScreen>();
        type(screenAs<CodeScreen>()->pinInput()->editor(), c.typed);
        click(screenAs<CodeScreen>()->signInButton());
        ASSERT_TRUE(test::waitUntil([&] { return lastRequest(QStringLiteral("/auth/verifySms")) != nullptr; }, 5000));
        const framework::Json sent = framework::Json::parse(lastRequest(QStringLiteral("/auth/verifySms"))->body.toStdString());
        EXPECT_EQ(QString::fromStdString(sent.value("code", std::string())), c.typed);
        if (c.endsOn.isEmpty()) {
            settle(50);
            EXPECT_EQ(events.count(QStringLiteral("loginSuccess")), 0);
            EXPECT_FALSE(auth()->userInfo().get().has_value());
            EXPECT_EQ(screenAs<CodeScreen>()->pinInput()->text(), c.typed);
        } else {
            EXPECT_TRUE(waitForLocation(c.endsOn));
            EXPECT_EQ(events.count(QStringLiteral("loginSuccess")), 0);
        }
    }
}

TEST_F(AccountScreens, EmptyCodeShowsTheSnackBarAndSendsNothing) {
    auth()->setPhone(kResearcher);
    auth()->setCode(QString());
    show<CodeScreen>();
    click(screenAs<CodeScreen>()->signInButton());
    auto* snack = child<QLabel>("snackBar");
    EXPECT_TRUE(snack->isVisible());
    EXPECT_EQ(snack->text(), QStringLiteral("验证码不能为空"));
    EXPECT_EQ(lastRequest(QStringLiteral("/auth/verifySms")), nullptr);
}

TEST_F(AccountScreens, StoredLoggedInFlagDoesNotSkipTheCodeCheck) {
    auth()->isLoggedIn = true;
    auth()->setPhone(kResearcher);
    show<CodeScreen>();
    type(screenAs<CodeScreen>()->pinInput()->editor(), QStringLiteral("123"));
    click(screenAs<CodeScreen>()->signInButton());
    ASSERT_TRUE(test::waitUntil([&] { return lastRequest(QStringLiteral("/auth/verifySms")) != nullptr; }, 5000));
    settle(50);
    EXPECT_EQ(events.count(QStringLiteral("loginSuccess")), 0);
    EXPECT_FALSE(events.arguments(QStringLiteral("toast")).contains(QStringLiteral("用户已登录")));
}

TEST_F(AccountScreens, PendingAccountEndsOnTheReviewScreenAndRefreshKeepsIt) {
    passwordLogin(kPending, settings.samplePassword);
    ASSERT_TRUE(waitForLocation(QStringLiteral("/login/review/5")));
    EXPECT_TRUE(events.arguments(QStringLiteral("toast")).contains(QStringLiteral("待审核")));
    EXPECT_EQ(events.count(QStringLiteral("loginSuccess")), 0);

    show<ReviewScreen>(5);
    EXPECT_EQ(child<QLabel>("statusLabel")->text(), QStringLiteral("待审核"));
    events.clear();
    click(child("refreshButton"));
    ASSERT_TRUE(test::waitUntil([&] { return events.count(QStringLiteral("toast")) == 1; }, 5000));
    EXPECT_EQ(events.arguments(QStringLiteral("toast")), QVariantList{QStringLiteral("待审核")});
    EXPECT_EQ(events.count(QStringLiteral("routerGo")), 0);

    click(child("logoutButton"));
    EXPECT_EQ(location(), QStringLiteral("/login"));
    EXPECT_EQ(auth()->userId().get(), -1);
}

TEST_F(AccountScreens, ReviewRefreshThatFindsTheAccountApprovedEntersTheApplication) {
    passwordLogin(kPending, settings.samplePassword);
    ASSERT_TRUE(waitForLocation(QStringLiteral("/login/review/5")));
    show<ReviewScreen>(5);
    // An administrator approves the account meanwhile.
    gateway.on("POST", QStringLiteral("/auth/queryUserStatus"), test::RestReply::envelope(200, framework::Json(7)));
    events.clear();
    click(child("refreshButton"));
    ASSERT_TRUE(waitForLocation(QStringLiteral("/appSelection")));
    EXPECT_EQ(events.count(QStringLiteral("loginSuccess")), 1);
    EXPECT_EQ(auth()->userStatus().get(), 7);
    ASSERT_TRUE(auth()->userInfo().get().has_value());
    EXPECT_EQ(auth()->userInfo().get()->status, 7);
}

TEST_F(AccountScreens, ReviewLabelsOfEveryStatus) {
    const std::pair<int, const char*> cases[] = {{0, "审核中"}, {5, "待审核"}, {8, "未知"},
                                                 {9, "未知"}, {10, "已注销"}, {11, "未知"}, {-1, "未知"}};
    for (const auto& [status, label] : cases) {
        show<ReviewScreen>(status);
        EXPECT_EQ(child<QLabel>("statusLabel")->text(), QString::fromUtf8(label)) << status;
    }
}

TEST_F(AccountScreens, RegistrationFieldChecks) {
    Config::inReview = false;
    auto* registration = show<RegisterAccount>();
    click(registration->registerButton());
    const auto errorOf = [&](const char* name) {
        return registration->form()->field(QString::fromLatin1(name))->errorText();
    };
    EXPECT_EQ(errorOf("name"), QStringLiteral("姓名不能为空"));
    EXPECT_EQ(errorOf("age"), QStringLiteral("年龄不能为空"));

    type(editorOf("field_phoneNumber"), QStringLiteral("13912345678999abc"));
    EXPECT_EQ(editorOf("field_phoneNumber")->text(), QStringLiteral("13912345678"));
    type(editorOf("field_password"), QStringLiteral("abc12"));
    type(editorOf("field_age"), QStringLiteral("101"));
    click(registration->registerButton());
    EXPECT_EQ(errorOf("password"), QStringLiteral("请输入正确的登录密码（最少 6 位）"));
    EXPECT_EQ(errorOf("age"), QStringLiteral("请输入正确的年龄"));
    EXPECT_EQ(lastRequest(QStringLiteral("/auth/registerByPwd")), nullptr);
}

TEST_F(AccountScreens, RegistrationPasswordsMustMatch) {
    Config::inReview = false;
    auto* registration = show<RegisterAccount>();
    type(editorOf("field_phoneNumber"), QStringLiteral("13912345678"));
    type(editorOf("field_password"), QStringLiteral("Secret#12"));
    type(editorOf("field_passwordConfirm"), QStringLiteral("Secret#13"));
    type(editorOf("field_name"), QStringLiteral("新用户"));
    type(editorOf("field_age"), QStringLiteral("30"));
    type(editorOf("field_workUnit"), QStringLiteral("研究所"));
    click(registration->registerButton());
    EXPECT_EQ(events.arguments(QStringLiteral("toast")), QVariantList{QStringLiteral("两次密码输入不一致")});
    EXPECT_EQ(lastRequest(QStringLiteral("/auth/registerByPwd")), nullptr);

    EXPECT_EQ(child<QLabel>("barTitle")->text(), QStringLiteral("注册"));
    click(child("backButton"));
    EXPECT_EQ(location(), QStringLiteral("/login"));
}

TEST_F(AccountScreens, ReviewVersionRegistrationLeavesOutTheHiddenFields) {
    Config::inReview = true;
    auto* registration = show<RegisterAccount>();
    EXPECT_EQ(child<QWidget>("field_age"), nullptr);
    EXPECT_EQ(child<QWidget>("field_gender"), nullptr);
    EXPECT_EQ(child<QWidget>("field_workUnit"), nullptr);
    type(editorOf("field_phoneNumber"), QStringLiteral("13912345678"));
    type(editorOf("field_password"), QStringLiteral("Secret#12"));
    type(editorOf("field_passwordConfirm"), QStringLiteral("Secret#12"));
    type(editorOf("field_name"), QStringLiteral("新用户"));
    click(registration->registerButton());
    ASSERT_TRUE(test::waitUntil([&] { return lastRequest(QStringLiteral("/auth/registerByPwd")) != nullptr; }, 5000));
    const framework::Json body = framework::Json::parse(lastRequest(QStringLiteral("/auth/registerByPwd"))->body.toStdString());
    EXPECT_FALSE(body.contains("age"));
    EXPECT_FALSE(body.contains("gender"));
    EXPECT_FALSE(body.contains("workUnit"));
    // New accounts wait for review on the stand-in: the registration routes to the review screen.
    ASSERT_TRUE(test::waitUntil([&] { return location().startsWith(QStringLiteral("/login/review/")); }, 5000));
}

TEST_F(AccountScreens, AgreementPageIsShownWithoutTheSessionToken) {
    Config::userAgreementUrl = gateway.origin() + QStringLiteral("/user.html");
    auto* protocol = show<ProtocolScreen>(1);
    EXPECT_EQ(child<QLabel>("barTitle")->text(), QStringLiteral("用户协议"));
    ASSERT_TRUE(test::waitUntil([&] { return !protocol->browser()->toPlainText().isEmpty(); }, 5000));
    const test::HttpRequest* request = lastRequest(QStringLiteral("/user.html"));
    ASSERT_NE(request, nullptr);
    EXPECT_FALSE(request->hasHeader("token"));
    EXPECT_EQ(ProtocolScreen::titleFor(2), QStringLiteral("隐私协议"));
    EXPECT_EQ(ProtocolScreen::titleFor(7), QStringLiteral("隐私协议"));
}

TEST_F(AccountScreens, FailedAgreementPageIsToldByToast) {
    Config::privacyPolicyUrl = QStringLiteral("http://127.0.0.1:%1/private.html").arg(test::closedLoopbackPort());
    show<ProtocolScreen>(2);
    ASSERT_TRUE(test::waitUntil([&] { return events.count(QStringLiteral("toast")) == 1; }, 5000));
    EXPECT_EQ(events.arguments(QStringLiteral("toast")), QVariantList{QStringLiteral("加载协议失败，请返回重试!")});
}

TEST_F(AccountScreens, EditionPickPersists) {
    const auto languages = Locator::instance().get<framework::LanguageStore>();
    const auto quiz = std::find_if(languages->languages.cbegin(), languages->languages.cend(),
                                   [](const framework::Language& l) { return l.code == QStringLiteral("QIZ"); });
    ASSERT_NE(quiz, languages->languages.cend());
    show<AppSelectionScreen>();
    EXPECT_EQ(screen->findChildren<QFrame*>(QRegularExpression(QStringLiteral("^edition_"))).size(), 3);
    QWidget* card = child<QWidget>("edition_QIZ");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->width(), window.width() / 4);
    QTest::mouseClick(card, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return events.count(QStringLiteral("routerGo")) == 1; }, 5000));
    EXPECT_EQ(languages->code().get(), QStringLiteral("QIZ"));
    EXPECT_EQ(languages->locale().get(), QStringLiteral("zh"));
    EXPECT_TRUE(languages->initSelectedLanguage);
    EXPECT_EQ(app->platform.preferences->value(QStringLiteral("init_selected_language")), QVariant(true));
    EXPECT_EQ(app->platform.preferences->value(QStringLiteral("language_code")), QVariant(QStringLiteral("QIZ")));
    // The edition change asks for the permissions again; its answer lands before the backend goes.
    EXPECT_TRUE(test::waitUntil([&] { return lastRequest(QStringLiteral("queryMyPermission")) != nullptr; }, 5000));
    QTest::qWait(50);

    // Choosing the edition already in use stores it again and goes on all the same.
    app->platform.preferences->remove(QStringLiteral("language_code"));
    gateway.clearRequests();
    events.clear();
    show<AppSelectionScreen>();
    QTest::mouseClick(child<QWidget>("edition_QIZ"), Qt::LeftButton);
    ASSERT_TRUE(waitForLocation(auth()->homePage()));
    EXPECT_EQ(app->platform.preferences->value(QStringLiteral("language_code")), QVariant(QStringLiteral("QIZ")));
    EXPECT_TRUE(test::waitUntil([&] { return lastRequest(QStringLiteral("queryMyPermission")) != nullptr; }, 5000));
    QTest::qWait(50);
}

TEST_F(AccountScreens, AccountSwitchSignsInTheSavedAccount) {
    codeLogin(QStringLiteral("13800000002"));
    auth()->logout();
    codeLogin(kResearcher);
    Config::isInternal = false;
    auto* profile = show<ProfileScreen>();
    ASSERT_EQ(profile->savedAccounts().size(), 2);
    click(child("switchAccountButton"));
    const auto open = framework::ModalOverlay::openOver(&window);
    ASSERT_FALSE(open.isEmpty());
    QWidget* dialog = open.last()->dialog();
    EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("currentAccount")), nullptr);
    const auto swaps = dialog->findChildren<QPushButton*>(QStringLiteral("swapAccount"));
    ASSERT_EQ(swaps.size(), 1);
    events.clear();
    click(swaps.first());
    EXPECT_EQ(auth()->userId().get(), 1002);
    EXPECT_EQ(events.count(QStringLiteral("relogin")), 1);
}

TEST_F(AccountScreens, LogDialogCopiesAndClears) {
    const auto appStore = Locator::instance().get<framework::AppStore>();
    appStore->appendLog(QStringLiteral("line one"));
    auto* profile = show<ProfileScreen>();
    auto copyTask = profile->showLogs();
    settle();
    auto open = framework::ModalOverlay::openOver(&window);
    ASSERT_FALSE(open.isEmpty());
    EXPECT_TRUE(open.last()->dialog()->findChild<QPlainTextEdit*>(QStringLiteral("logText"))->toPlainText().contains(
        QStringLiteral("line one")));
    click(open.last()->dialog()->findChild<QPushButton*>(QStringLiteral("copyLogs")));
    test::runTask(copyTask);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("line one")));
    EXPECT_TRUE(events.arguments(QStringLiteral("toast")).contains(QStringLiteral("已复制到剪贴板")));

    auto clearTask = profile->showLogs();
    settle();
    open = framework::ModalOverlay::openOver(&window);
    ASSERT_FALSE(open.isEmpty());
    click(open.last()->dialog()->findChild<QPushButton*>(QStringLiteral("clearLogs")));
    test::runTask(clearTask);
    EXPECT_TRUE(appStore->logs().get().isEmpty());
}

TEST_F(AccountScreens, ProfileLayoutFollowsTheWidth) {
    auto* profile = show<ProfileScreen>();
    profile->resize(719, 800);
    settle();
    EXPECT_TRUE(profile->isCompact());
    profile->resize(720, 800);
    settle();
    EXPECT_FALSE(profile->isCompact());
}

TEST_F(AccountScreens, UpdateCheckWithoutNewerVersionSaysSo) {
    auto* profile = show<ProfileScreen>();
    test::runTask(profile->checkUpgrade());
    EXPECT_TRUE(events.arguments(QStringLiteral("toast")).contains(QStringLiteral("当前已是最新版本")));
    EXPECT_EQ(events.count(QStringLiteral("versionUpdate")), 0);
}

TEST_F(AccountScreens, PasswordSheetChecksAndChangesThePassword) {
    // The sheet belongs to the internal network, whose remembered accounts are its own.
    passwordLogin(kResearcher, settings.samplePassword);
    ASSERT_TRUE(waitForLocation(QStringLiteral("/appSelection")));
    show<ProfileScreen>();
    click(child("passwordButton"));
    const auto open = framework::ModalOverlay::openOver(&window);
    ASSERT_FALSE(open.isEmpty());
    QPointer<QWidget> sheet = open.last()->dialog();
    const auto fill = [&](const char* name, const QString& text) {
        auto* field = sheet->findChild<QWidget*>(QStringLiteral("field_") + QLatin1String(name));
        ASSERT_NE(field, nullptr) << name;
        auto* editor = field->findChild<QLineEdit*>();
        editor->clear();
        type(editor, text);
    };
    const QString fresh = QStringLiteral("fresh2026");
    fill("oldPassword", settings.samplePassword);
    fill("password", fresh);
    fill("confirmPassword", QStringLiteral("fresh2027"));
    click(sheet->findChild<QPushButton*>(QStringLiteral("resetPasswordButton")));
    EXPECT_TRUE(events.arguments(QStringLiteral("toast")).contains(QStringLiteral("两次密码输入不一致")));
    EXPECT_EQ(lastRequest(QStringLiteral("updateUserInfo")), nullptr);

    fill("confirmPassword", fresh);
    click(sheet->findChild<QPushButton*>(QStringLiteral("resetPasswordButton")));
    ASSERT_TRUE(test::waitUntil(
        [&] { return events.arguments(QStringLiteral("toast")).contains(QStringLiteral("修改成功")); }, 5000));
    settle();
    EXPECT_TRUE(framework::ModalOverlay::openOver(&window).isEmpty());
    const test::HttpRequest* sent = lastRequest(QStringLiteral("updateUserInfo"));
    ASSERT_NE(sent, nullptr);
    QStringList keys;
    const framework::Json body = framework::Json::parse(sent->body.toStdString());
    for (const auto& [key, value] : body.items()) {
        keys << QString::fromStdString(key);
    }
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"confirmPassword", "merchant", "nickName", "oldPassword", "password", "status",
                                 "type", "userId"}));

    // The new password is the one that signs in now.
    auth()->logout();
    events.clear();
    passwordLogin(kResearcher, fresh);
    EXPECT_TRUE(waitForLocation(QStringLiteral("/appSelection")));
}

TEST_F(AccountScreens, NicknameDialogSavesTheNameAndShowsIt) {
    codeLogin(kResearcher);
    show<ProfileScreen>();
    click(child("editNickName"));
    auto open = framework::ModalOverlay::openOver(&window);
    ASSERT_FALSE(open.isEmpty());
    QWidget* dialog = open.last()->dialog();
    auto* editor = dialog->findChild<QWidget*>(QStringLiteral("nickNameField"))->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), auth()->nickName());
    // Cancelling keeps the name and sends nothing.
    click(dialog->findChild<QPushButton*>(QStringLiteral("cancelNickName")));
    EXPECT_TRUE(framework::ModalOverlay::openOver(&window).isEmpty());
    EXPECT_EQ(lastRequest(QStringLiteral("updateNickName")), nullptr);

    click(child("editNickName"));
    open = framework::ModalOverlay::openOver(&window);
    ASSERT_FALSE(open.isEmpty());
    dialog = open.last()->dialog();
    editor = dialog->findChild<QWidget*>(QStringLiteral("nickNameField"))->findChild<QLineEdit*>();
    editor->clear();
    type(editor, QStringLiteral("王研究员"));
    click(dialog->findChild<QPushButton*>(QStringLiteral("confirmNickName")));
    ASSERT_TRUE(test::waitUntil(
        [&] { return events.arguments(QStringLiteral("toast")).contains(QStringLiteral("修改成功")); }, 5000));
    settle();
    EXPECT_TRUE(framework::ModalOverlay::openOver(&window).isEmpty());
    EXPECT_EQ(auth()->nickName(), QStringLiteral("王研究员"));
    const test::HttpRequest* sent = lastRequest(QStringLiteral("updateNickName"));
    ASSERT_NE(sent, nullptr);
    const framework::Json body = framework::Json::parse(sent->body.toStdString());
    EXPECT_EQ(body.size(), 1u);
    EXPECT_EQ(body.value("nickName", std::string()), "王研究员");
    auto* shown = child<QLabel>("nickName");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QStringLiteral("王研究员"));
}

TEST_F(AccountScreens, UpdateCheckOffersANewerVersion) {
    settings.offeredVersionCode = Config::versionCode + 1;
    settings.offeredDownloadUrl = QStringLiteral("https://downloads.example/quillondesk.deb");
    backend = std::make_unique<test::StandInBackend>(settings);
    backend->install(gateway);
    auto* profile = show<ProfileScreen>();
    test::runTask(profile->checkUpgrade());
    EXPECT_EQ(events.arguments(QStringLiteral("versionUpdate")),
              QVariantList{QStringLiteral("https://downloads.example/quillondesk.deb")});
    EXPECT_FALSE(events.arguments(QStringLiteral("toast")).contains(QStringLiteral("当前已是最新版本")));
}

TEST_F(AccountScreens, StartWithoutNetworkGoesStraightHomeWithAStoredAccount) {
    const auto repository = Locator::instance().get<framework::AuthRepository>();
    ASSERT_TRUE(test::runTask(repository->saveIsAuth(true)));
    ASSERT_TRUE(test::runTask(repository->saveUserId(1001)));
    Locator::instance().get<framework::AppStore>()->setNetWorkEnabled(false);
    show<LoadingScreen>();
    ASSERT_TRUE(waitForLocation(Config::homeRoute));
    EXPECT_EQ(events.count(QStringLiteral("loginSuccess")), 0);
    EXPECT_EQ(lastRequest(QStringLiteral("/index/init")), nullptr);
    // A later visit shows the card and decides nothing again.
    events.clear();
    show<LoadingScreen>();
    settle(20);
    EXPECT_EQ(events.count(QStringLiteral("routerGo")), 0);
}

TEST_F(AccountScreens, StartRenewsTheStoredLoginAndEntersTheHomeRoute) {
    backendClock.setNowMs(QDateTime::currentMSecsSinceEpoch());  // the refresh signature carries the time
    codeLogin(kResearcher);
    events.clear();
    show<LoadingScreen>();
    ASSERT_TRUE(waitForLocation(Config::homeRoute));
    EXPECT_NE(lastRequest(QStringLiteral("/auth/refreshToken")), nullptr);
    EXPECT_NE(lastRequest(QStringLiteral("/index/init")), nullptr);
    EXPECT_EQ(events.count(QStringLiteral("loginSuccess")), 1);
    EXPECT_EQ(auth()->userId().get(), 1001);
}

TEST_F(AccountScreens, StartWithAnEmptyRenewedTokenGoesToTheLogin) {
    codeLogin(kResearcher);
    gateway.on("POST", QStringLiteral("/auth/refreshToken"), test::RestReply::envelope(200, framework::Json("")));
    events.clear();
    show<LoadingScreen>();
    ASSERT_TRUE(test::waitUntil([&] { return lastRequest(QStringLiteral("/index/init")) != nullptr; }, 5000));
    ASSERT_TRUE(test::waitUntil([&] { return !location().isEmpty(); }, 5000));
    settle(50);
    EXPECT_EQ(location(), QStringLiteral("/login"));
    EXPECT_EQ(events.count(QStringLiteral("loginSuccess")), 0);
}

TEST_F(AccountScreens, StartWithAStoredFlagButNoUsableIdTakesTheFreshPath) {
    // The stored flag alone is no account: ids below 1 start as if nobody had signed in.
    for (const qint64 id : {qint64(0), qint64(-1)}) {
        SCOPED_TRACE(id);
        const auto repository = Locator::instance().get<framework::AuthRepository>();
        ASSERT_TRUE(test::runTask(repository->saveIsAuth(true)));
        ASSERT_TRUE(test::runTask(repository->saveUserId(id)));
        auth()->initStarted = false;
        gateway.clearRequests();
        show<LoadingScreen>();
        ASSERT_TRUE(test::waitUntil([&] { return lastRequest(QStringLiteral("/index/init")) != nullptr; }, 5000));
        settle(50);
        EXPECT_EQ(lastRequest(QStringLiteral("/auth/refreshToken")), nullptr);
        EXPECT_EQ(events.count(QStringLiteral("loginSuccess")), 0);
    }
}

TEST_F(AccountScreens, LoginWithTheEditionAlreadyChosenEndsOnTheHomePage) {
    Locator::instance().get<framework::LanguageStore>()->initSelectedLanguage = true;
    codeLogin(kResearcher);
    ASSERT_TRUE(waitForLocation(auth()->homePage()));
    EXPECT_NE(auth()->homePage(), QStringLiteral("/appSelection"));
}

TEST_F(AccountScreens, ProfileShowsTheInviteCodeAndCopiesIt) {
    show<ProfileScreen>();  // nobody signed in: no code, nothing to copy
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("value_邀请码"))->text(), QStringLiteral("无"));
    EXPECT_FALSE(child("copyInviteCode")->isEnabled());

    codeLogin(kResearcher);
    for (const bool tarnell : {false, true}) {
        Config::merchant = tarnell ? QStringLiteral("tarnell") : QStringLiteral("quenby");
        show<ProfileScreen>();
        EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("value_版本号")) != nullptr, tarnell);
    }
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("value_邀请码"))->text(), QStringLiteral("QD1001"));
    click(child("copyInviteCode"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("QD1001"));
    EXPECT_TRUE(events.arguments(QStringLiteral("toast")).contains(QStringLiteral("已复制到剪切板")));
}

// Saves every account screen (and the dialogs they open) in both themes for a person to look at,
// and fails when a label or button shows a character the packaged fonts cannot draw.
TEST_F(AccountScreens, ScreenshotsInBothThemes) {
    Config::inReview = false;
    Config::userAgreementUrl = gateway.origin() + QStringLiteral("/user.html");
    // Two saved accounts, so the profile offers the account switch.
    codeLogin(QStringLiteral("13800000002"));
    auth()->logout();
    codeLogin(kResearcher);
    auth()->initStarted = true;  // the loading screen only shows its card
    for (const auto& [name, brightness] : {std::pair{"light", framework::Brightness::Light},
                                           std::pair{"dark", framework::Brightness::Dark}}) {
        framework::applyTheme(framework::theme(brightness));
        const auto check = [&](const char* screenName) {
            settle();
            SCOPED_TRACE(screenName);
            test::saveScreenshot(window, QStringLiteral("account_%1_%2").arg(screenName, name));
            EXPECT_EQ(test::textsWithoutGlyphs(&window), QStringList());
        };
        show<LoadingScreen>();
        check("loading");
        show<ReviewScreen>(5);
        check("review");
        show<ErrorScreen>();
        check("error");
        show<WelcomeScreen>();
        check("welcome");
        Config::isInternal = false;
        show<LoginScreen>(LoginScreen::Options{[this] { ++quits; }});
        settle();
        check("login_agreement");
        acceptAgreement();
        check("login");
        auth()->setPhone(kResearcher);
        show<CodeScreen>();
        check("code");
        show<RegisterAccount>();
        check("register");
        auto* protocol = show<ProtocolScreen>(1);
        ASSERT_TRUE(test::waitUntil([&] { return !protocol->browser()->toPlainText().isEmpty(); }, 5000));
        check("protocol");
        show<AppSelectionScreen>();
        check("app_selection");
        show<ProfileScreen>();
        check("profile");
        click(child("switchAccountButton"));
        check("profile_switch_account");
    }
}

// The check of the screenshots above finds what would show as an empty box.
TEST_F(AccountScreens, GlyphCheckFindsCharactersNoPackagedFontHas) {
    auto* shown = show<QWidget>();
    auto* label = new QLabel(QStringLiteral("服务协议 ok"), shown);
    auto* button = new QPushButton(QStringLiteral("\U0001F6E1 服务协议"), shown);
    button->setObjectName(QStringLiteral("shieldButton"));
    EXPECT_EQ(test::textsWithoutGlyphs(shown),
              QStringList{QStringLiteral("shieldButton \"\U0001F6E1 服务协议\": U+1F6E1")});
    label->setText(QStringLiteral("<b>心</b> \u2697"));  // rich text is checked as shown; only DejaVu has it
    EXPECT_EQ(test::textsWithoutGlyphs(label).size(), 1);
}

}  // namespace
}  // namespace qd::client
