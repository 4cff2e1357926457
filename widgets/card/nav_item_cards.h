#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qd::framework {
class CommonContainer;
}

namespace qd::models {
class NavQuizNodeData;
class NavToolsNodeData;
}  // namespace qd::models

namespace qd::widgets {

// What a navigation item card shows and does; the editor passes "变更" (or "新增"), 300, 4 and
// white.
struct NavItemCardOptions {
    std::function<void()> onTap;
    QString actionText;
    qreal width = 300;
    qreal margin = 4;
    bool selected = false;
    QColor bgColor = Qt::white;
};

// The shape every navigation item card shares: a picture (or an icon), the title, the kind and
// length tags and the stars, above a light blue band with the length and the one button. The
// selected card has a border in the main colour, 5 wide on the left. Only the button reacts.
class NavItemCard : public QWidget {
    Q_OBJECT

public:
    struct Content {
        std::optional<QString> img;  // none: the placeholder's image outline
        QString title;
        QString kindTag;
        QString minutesTag;
        int stars = 0;  // 0 to 5; the star's opacity is stars × 0.2
        QString starsText;
        qreal starAlpha = 1;  // the placeholder's star is half transparent
    };

    NavItemCard(Content content, NavItemCardOptions options, QWidget* parent = nullptr);

    // A content type's label; no content type counts as 1 ("对话").
    static QString kindLabel(std::optional<qint64> contentType);

    const Content& content() const { return content_; }
    QWidget* actionButton() const { return action_; }
    framework::CommonContainer* box() const { return box_; }
    bool selected() const { return selected_; }
    // Draws or removes the selection border.
    void setSelected(bool selected);
    // The star's opacity.
    qreal starOpacity() const;

private:
    Content content_;
    QWidget* action_ = nullptr;
    framework::CommonContainer* box_ = nullptr;
    bool selected_ = false;
};

// A questionnaire item of a navigation flow.
class NavQuizItemCard : public NavItemCard {
    Q_OBJECT

public:
    NavQuizItemCard(const models::NavQuizNodeData& node, NavItemCardOptions options,
                    QWidget* parent = nullptr);
};

// A tools item of a navigation flow.
class NavToolsItemCard : public NavItemCard {
    Q_OBJECT

public:
    NavToolsItemCard(const models::NavToolsNodeData& node, NavItemCardOptions options,
                     QWidget* parent = nullptr);
};

// The empty slot after each item: question marks in place of the content, and "新增".
class PlaceholderCard : public NavItemCard {
    Q_OBJECT

public:
    explicit PlaceholderCard(NavItemCardOptions options, QWidget* parent = nullptr);
};

}  // namespace qd::widgets
