#pragma once

#include "framework/models/account/user_info.h"

#include <QMap>
#include <QWidget>

#include <memory>
#include <optional>

class QBoxLayout;
class QPushButton;

namespace qd::framework {
class AuthStore;
}

namespace qd::client {

// The signed-in user's page "我的": who is signed in, nickname change, invite-code copy, account
// switching among the accounts that signed in on this machine, password change (internal network),
// the in-application log, the update check, the edition switch and the logout.
class ProfileScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCompactWidth = 720;

    explicit ProfileScreen(QWidget* parent = nullptr);

    bool isCompact() const { return compact_; }
    const QMap<QString, framework::UserInfo>& savedAccounts() const { return accounts_; }

    QCoro::Task<> showLogs();
    QCoro::Task<> checkUpgrade();
    QCoro::Task<> preLogout();
    QCoro::Task<> changeLoginUser();
    QCoro::Task<> modifyUserName();
    QCoro::Task<> resetPassword();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void firstFrame();
    void rebuild();
    QWidget* summaryPanel(bool compact);
    QWidget* accountPanel();
    QWidget* securityPanel();

    std::shared_ptr<framework::AuthStore> auth_;
    std::optional<framework::UserInfo> user_;
    QMap<QString, framework::UserInfo> accounts_;
    bool compact_ = false;
    QWidget* body_ = nullptr;
    QBoxLayout* bodyLayout_ = nullptr;
};

// The saved accounts as cards; the signed-in one says "当前账号", the others have a swap button.
class AccountExchange : public QWidget {
    Q_OBJECT

public:
    explicit AccountExchange(const QMap<QString, framework::UserInfo>& accounts, QWidget* parent = nullptr);
};

}  // namespace qd::client
