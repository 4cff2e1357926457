#include "client/screens/account/entry_screens.h"

#include "client/app/after_first_frame.h"
#include "client/screens/account/account_look.h"
#include "client/screens/account/account_navigation.h"
#include "framework/config/config.h"
#include "framework/constants/user_status.h"
#include "framework/core/application.h"
#include "framework/core/locator.h"
#include "framework/core/logging.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/api/auth_repository.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_label.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/lists/title_action_row.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qd::client {

using framework::AuthStore;
using framework::Locator;

namespace {

template <class T>
std::shared_ptr<T> located() {
    return Locator::instance().get<T>();
}

// The store's start-up call; false when it failed (it has routed and logged "App init failed").
QCoro::Task<bool> initialise(std::shared_ptr<AuthStore> auth, QString route) {
    try {
        co_await auth->init(route);
    } catch (const std::exception&) {
        co_return false;
    }
    co_return true;
}

// The steps of the start decision; runs once per process.
QCoro::Task<> decideStart(std::shared_ptr<AuthStore> auth) {
    const auto repository = located<framework::AuthRepository>();
    const auto appStore = located<framework::AppStore>();
    const bool authorised = co_await repository->isAuth();
    qint64 id = auth->userId().get();
    if (id < 1) {
        id = co_await repository->getUserId();
    }
    if (authorised && id > 0) {
        if (!appStore->networkEnabled().get()) {
            routerGo(framework::Config::homeRoute);
            co_return;
        }
        QString token;
        try {
            token = co_await auth->refreshToken();
        } catch (const std::exception& error) {
            // The repository has already routed to the home route.
            qCWarning(lcFramework) << "Token refresh at start failed:" << error.what();
            co_return;
        }
        const QString fallback = token.isEmpty() ? QStringLiteral("/login") : framework::Config::homeRoute;
        if (!co_await initialise(auth, fallback)) {
            co_return;
        }
        if (auth->isLoggedIn) {
            routerGo(auth->allowEnter() ? fallback : reviewRoute(auth->userStatus().get()));
        }
        co_return;
    }
    if (!co_await initialise(auth, QStringLiteral("/login"))) {
        co_return;
    }
    if (auth->isLoggedIn && !auth->allowEnter()) {
        routerGo(reviewRoute(auth->userStatus().get()));
    }
}

QCoro::Task<> refreshStatus(std::shared_ptr<AuthStore> auth) {
    const int status = co_await located<framework::AuthApi>()->queryStatus(auth->userId().get());
    co_await auth->updateUserStatus(status);
    toast(framework::UserStatus::toName(status));
    if (auth->allowEnter()) {
        framework::Application::emitEvent(QStringLiteral("loginSuccess"));
        routerGo(entryRoute(*auth));
    }
}

}  // namespace

LoadingScreen::LoadingScreen(QWidget* parent) : LightScreen(parent) {
    setObjectName(QStringLiteral("LoadingScreen"));
    auto* backdrop = new WarmBackdrop(false, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(backdrop);
    QVBoxLayout* card = centredCard(backdrop, 320);
    // The heart in a pale disc.
    auto* heart = new QFrame(this);
    heart->setObjectName(QStringLiteral("heartDisc"));
    heart->setStyleSheet(QStringLiteral("#heartDisc { background: %1; border-radius: 28px; }")
                             .arg(account_palette::panel.name()));
    heart->setFixedSize(56, 56);
    auto* heartCentre = new QVBoxLayout(heart);
    heartCentre->setContentsMargins(0, 0, 0, 0);
    heartCentre->addWidget(
        new framework::IconView(framework::appIcon(framework::AppIcon::favorite, account_palette::accent), 30,
                                heart),
        0, Qt::AlignCenter);
    card->addWidget(heart, 0, Qt::AlignHCenter);
    auto* title = headingLabel(QStringLiteral("正在启动中..."), 22, this);
    title->setAlignment(Qt::AlignCenter);
    card->addWidget(title);
    auto* line = bodyLabel(QStringLiteral("请稍等，系统正在完成启动与同步。"), this);
    line->setAlignment(Qt::AlignCenter);
    card->addWidget(line);
    auto* dots = new BusyDots(34, this);
    dots->setObjectName(QStringLiteral("busyDots"));
    card->addWidget(dots, 0, Qt::AlignHCenter);

    const auto auth = located<AuthStore>();
    if (!auth->initStarted) {
        auth->initStarted = true;
        // Its first request starts the network stack, which the first frame need not wait for.
        // The store is the context and is not kept alive by the work: once the application run
        // that made it ends, the decision is dropped with it.
        AfterFirstFrame::whenPainted(auth.get(), [weak = std::weak_ptr<AuthStore>(auth)] {
            if (const auto store = weak.lock()) {
                framework::detachTask(decideStart(store), QStringLiteral("start decision"));
            }
        });
    }
}

ReviewScreen::ReviewScreen(int status, QWidget* parent) : LightScreen(parent) {
    setObjectName(QStringLiteral("ReviewScreen"));
    auto* backdrop = new WarmBackdrop(false, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(backdrop);
    QVBoxLayout* card = centredCard(backdrop, 520);
    auto* shield = new framework::IconView(
        framework::appIcon(framework::AppIcon::shield, account_palette::accent), 48, this);
    shield->setObjectName(QStringLiteral("shieldIcon"));
    card->addWidget(shield, 0, Qt::AlignHCenter);
    auto* label = headingLabel(framework::UserStatus::toName(status), 30, this);
    label->setObjectName(QStringLiteral("statusLabel"));
    label->setAlignment(Qt::AlignCenter);
    card->addWidget(label);
    card->addWidget(bodyLabel(QStringLiteral("当前账号正在等待审核或管理员确认。"), this));
    card->addWidget(
        new framework::IconLabel(framework::appIcon(framework::AppIcon::schedule, account_palette::body), 18,
                                 bodyLabel(QStringLiteral("请等待审核或联系管理员"), this), this));
    auto* refresh = primaryButton(QStringLiteral("刷新"), this);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    auto* quit = refuseButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("logoutButton"));
    card->addWidget(refresh);
    card->addWidget(quit);
    connect(refresh, &QPushButton::clicked, this,
            [] { framework::detachTask(refreshStatus(located<AuthStore>()), QStringLiteral("status refresh")); });
    connect(quit, &QPushButton::clicked, this, [] {
        located<AuthStore>()->logout();
        routerGo(QStringLiteral("/login"));
    });
}

ErrorScreen::ErrorScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ErrorScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* text = new QLabel(QStringLiteral("网络错误..."), this);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 25px;").arg(framework::AppColors::mainColor().name()));
    layout->addWidget(text);
    layout->addStretch();
    auto* back = new QPushButton(QStringLiteral("返回"), this);
    back->setFlat(true);
    layout->addWidget(back, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    connect(back, &QPushButton::clicked, this, [] { routerGo(located<AuthStore>()->homePage()); });
}

WelcomeScreen::WelcomeScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WelcomeScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addSpacing(100);
    auto* title = new QLabel(framework::Config::appName + QStringLiteral("欢迎您！"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 24px; font-weight: bold;")
                             .arg(framework::AppColors::mainColor().name()));
    layout->addWidget(title);
    layout->addSpacing(24);
    layout->addWidget(new framework::AppIconWidget(this), 0, Qt::AlignHCenter);
    layout->addStretch();
}

}  // namespace qd::client
