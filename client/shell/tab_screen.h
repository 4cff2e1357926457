#pragma once

#include "client/shell/subject_mode_restore.h"
#include "client/shell/tab_controller.h"
#include "framework/core/observable.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace qd::framework {
class AppStore;
class LanguageStore;
}  // namespace qd::framework

namespace qd::client {

class ShellAccount;
class Sidebar;
class UserModePersistence;

// The frame of every page inside the shell: the sidebar at the left and the page filling the rest,
// or the page alone over the whole window while the application store's navigation-bar flag is
// off. After its first frame it restores a saved locked subject mode, once.
class TabScreen final : public QWidget {
    Q_OBJECT

public:
    struct Environment {
        framework::AppStore* appStore = nullptr;
        ShellAccount* account = nullptr;
        framework::LanguageStore* languages = nullptr;
        UserModePersistence* userMode = nullptr;
        SubjectModeHooks subjectModeHooks;
        std::function<void(const QString&)> go;
        std::function<void(const QString&, const QVariant&)> push;
    };

    // `child` is the routed page (the shell navigator's view); the tab screen owns it.
    TabScreen(QWidget* child, Environment environment, QWidget* parent = nullptr);
    ~TabScreen() override;

    QWidget* child() const { return child_; }
    Sidebar* sidebar() const { return sidebar_; }
    TabController& controller() { return *controller_; }

signals:
    // The subject-mode restore finished; `restored` tells whether the mode came back.
    void subjectModeChecked(bool restored);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    static QCoro::Task<> checkSubjectMode(QPointer<TabScreen> self);

    Environment env_;
    QWidget* child_;
    TabController* controller_;
    Sidebar* sidebar_;
    framework::Subscription stores_;
    bool checked_ = false;
};

}  // namespace qd::client
