#pragma once

#include <QLayout>
#include <QList>

namespace qd::framework {

// A staggered (masonry) grid: as many equal columns as fit with each at most `maxColumnWidth`
// wide, `spacing` apart both ways; each item, in order, goes to the top of the currently shortest
// column (the leftmost of equal ones) at the height it asks for that column's width.
class StaggeredGridLayout : public QLayout {
public:
    explicit StaggeredGridLayout(QWidget* parent = nullptr, int maxColumnWidth = 300, int spacing = 20);
    ~StaggeredGridLayout() override;

    int maxColumnWidth() const { return maxColumnWidth_; }
    // The number of columns at `width` (at least one).
    int columnCount(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int maxColumnWidth_;
    int spacing_;
    mutable int cachedWidth_ = -1;
    mutable int cachedHeight_ = 0;
};

}  // namespace qd::framework
