#pragma once

#include "framework/core/observable.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace qd::client {

class ShellAccount;
class SidebarTileView;
class TabController;

// The header of the sidebar: the product mark, the title "Quillon" with the localised word for
// researcher, and the brand line under it.
class SidebarHeader final : public QWidget {
    Q_OBJECT

public:
    explicit SidebarHeader(QWidget* parent = nullptr);

    static constexpr const char* kBrandLogo = ":/assets/icons/appicon.svg";
    static constexpr const char* kCorvath = ":/assets/icons/corvath.svg";

    void setResearcherText(const QString& text);
    QString title() const;

private:
    QLabel* title_;
    QString researcher_;
};

// The signed-in user at the bottom of the sidebar: avatar, nickname, user type and a settings
// icon. A click anywhere on it opens the profile.
class FooterWidget final : public QWidget {
    Q_OBJECT

public:
    FooterWidget(ShellAccount& account, QWidget* parent = nullptr);

    static constexpr int kAvatarSize = 40;

    // Reads the account's texts and avatar again.
    void refresh();
    QString nickName() const;
    QString userType() const;

signals:
    void profileRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ShellAccount& account_;
    QLabel* avatar_;
    QLabel* nickName_;
    QLabel* userType_;
    QLabel* settings_;
    framework::Subscription profile_;
};

// The fixed 200-pixel column at the left of the shell: header, the account's tiles one under the
// other, footer. Tiles come from the tab controller; the selected tile is highlighted. Whenever it
// is shown it asks for the permissions and refreshes its tiles; while shown it also refreshes them
// on "refreshLanguage".
class Sidebar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 200;
    static constexpr int kSpacing = 10;
    static constexpr int kTileGap = 8;

    struct Environment {
        TabController* controller = nullptr;
        ShellAccount* account = nullptr;
        // The current table's word for researcher.
        std::function<QString()> researcherText;
        // Opens the profile.
        std::function<void()> openProfile;
    };

    explicit Sidebar(Environment environment, QWidget* parent = nullptr);
    ~Sidebar() override;

    const std::vector<QPointer<SidebarTileView>>& tileViews() const { return tileViews_; }
    SidebarHeader* header() const { return header_; }
    FooterWidget* footer() const { return footer_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildTiles();
    void updateHighlight();
    void onRefreshLanguage();

    Environment env_;
    SidebarHeader* header_;
    FooterWidget* footer_;
    QVBoxLayout* tilesLayout_;
    std::vector<QPointer<SidebarTileView>> tileViews_;
    framework::Subscription tiles_;
    framework::Subscription selection_;
    bool refreshQueued_ = false;
};

}  // namespace qd::client
