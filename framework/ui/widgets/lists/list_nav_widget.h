#pragma once

#include "framework/models/navigation/nav_category.h"
#include "framework/ui/widgets/box/decorated_box.h"

#include <functional>

namespace qd::framework {

class TextLabel;

// Table type, content id, content type and mode type of a tapped content item.
using NavItemTap = std::function<void(int tableType, qint64 contentId, int contentType, int modeType)>;

// The tag text of a content item's table type; "none" for unknown types.
QString tableTypeTag(std::optional<int> tableType);
// Calls `onTap` as a content item reports itself: absent table type 15, content id 0, content type 11.
void tapNavContent(const NavContentNodeData& item, const NavItemTap& onTap);

// A tappable card: a white box with radius 20 and 15 of inner space; a click anywhere (or Space /
// Return with focus) calls `onTap`.
class CommonCard : public DecoratedBox {
    Q_OBJECT

public:
    CommonCard(QWidget* child, std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> onTap_;
};

// One content item as a card: round picture, title, intro, table-type tag and star rating.
class ListNavItemWidget : public QWidget {
    Q_OBJECT

public:
    ListNavItemWidget(const NavContentNodeData& item, NavItemTap onTap, QWidget* parent = nullptr);

    CommonCard* card() const { return card_; }
    TextLabel* tag() const { return tag_; }
    // Opacity of the star: 0.2 per star.
    qreal starOpacity() const { return starOpacity_; }

private:
    CommonCard* card_;
    TextLabel* tag_;
    qreal starOpacity_;
};

// One navigation category: its title, then one item card per content item of its list.
class ListNavWidget : public QWidget {
    Q_OBJECT

public:
    ListNavWidget(const NavCategory& category, NavItemTap onTap, QWidget* parent = nullptr);

    QList<ListNavItemWidget*> items() const { return items_; }

private:
    QList<ListNavItemWidget*> items_;
};

}  // namespace qd::framework
