#include "client/shell/tab_screen.h"

#include "client/shell/shell_account.h"
#include "client/shell/sidebar.h"
#include "client/user_mode/user_mode_persistence.h"
#include "framework/config/config.h"
#include "framework/stores/app_locale.h"
#include "framework/stores/app_store.h"
#include "framework/stores/language_store.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QTimer>

namespace qd::client {

namespace {

SidebarLabels labelsOf(const l10n::AppLocalizations& table) {
    return SidebarLabels{table.home(),       table.project(),  table.subject(),   table.schedule(),
                         table.data(),       table.analysis(), table.evaluator(), table.device(),
                         table.permission(), table.nearby()};
}

}  // namespace

TabScreen::TabScreen(QWidget* child, Environment environment, QWidget* parent)
    : QWidget(parent), env_(std::move(environment)), child_(child) {
    setObjectName(QStringLiteral("tabScreen"));
    framework::LanguageStore* languages = env_.languages;
    ShellAccount* account = env_.account;

    TabController::Environment tabs;
    tabs.appStore = env_.appStore;
    tabs.account = account;
    tabs.labels = [languages] { return labelsOf(framework::appLocalizations(*languages)); };
    tabs.selection = [languages, account] {
        return SidebarSelection{languages->code().get(), account->isCrvTestMerchant(),
                                framework::Config::isInternal};
    };
    tabs.go = env_.go;
    controller_ = new TabController(std::move(tabs), this);

    Sidebar::Environment side;
    side.controller = controller_;
    side.account = account;
    side.researcherText = [languages] { return framework::appLocalizations(*languages).researcher(); };
    side.openProfile = [go = env_.go] { go(QStringLiteral("/profile")); };
    sidebar_ = new Sidebar(std::move(side), this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(sidebar_);
    row->addWidget(child_, 1);

    stores_ = framework::observe(
        {&env_.appStore->showNavBar(), &env_.appStore->tabIndex(), &account->sidebarTiles()}, this,
        [this] { build(); });
    build();
}

TabScreen::~TabScreen() = default;

void TabScreen::build() {
    controller_->correctSelection();
    sidebar_->setVisible(env_.appStore->showNavBar().get());
}

void TabScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (checked_) {
        return;
    }
    checked_ = true;
    QPointer<TabScreen> self(this);
    QTimer::singleShot(0, this, [self] { checkSubjectMode(self); });
}

QCoro::Task<> TabScreen::checkSubjectMode(QPointer<TabScreen> self) {
    if (!self) {
        co_return;
    }
    Environment env = self->env_;
    const bool restored = co_await restoreSubjectMode(QPointer<QObject>(self.data()), env.userMode,
                                                      env.subjectModeHooks, env.appStore, env.push);
    if (self) {
        emit self->subjectModeChecked(restored);
    }
}

}  // namespace qd::client
