#include "framework/ui/widgets/layout/staggered_grid_layout.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace qd::framework {

StaggeredGridLayout::StaggeredGridLayout(QWidget* parent, int maxColumnWidth, int spacing)
    : QLayout(parent), maxColumnWidth_(std::max(1, maxColumnWidth)), spacing_(std::max(0, spacing)) {
    setContentsMargins(0, 0, 0, 0);
}

StaggeredGridLayout::~StaggeredGridLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

int StaggeredGridLayout::columnCount(int width) const {
    // n columns fit when n * max + (n - 1) * spacing >= width is needed to keep each within max.
    const int step = maxColumnWidth_ + spacing_;
    return std::max(1, (width + spacing_ + step - 1) / step);
}

void StaggeredGridLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

QLayoutItem* StaggeredGridLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) {
        return nullptr;
    }
    invalidate();
    return items_.takeAt(index);
}

void StaggeredGridLayout::invalidate() {
    cachedWidth_ = -1;
    QLayout::invalidate();
}

int StaggeredGridLayout::heightForWidth(int width) const {
    if (width != cachedWidth_) {
        cachedHeight_ = arrange(QRect(0, 0, width, 0), false);
        cachedWidth_ = width;
    }
    return cachedHeight_;
}

QSize StaggeredGridLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    const int width = maxColumnWidth_ + m.left() + m.right();
    return QSize(width, heightForWidth(width));
}

QSize StaggeredGridLayout::minimumSize() const {
    const QMargins m = contentsMargins();
    return QSize(std::min(maxColumnWidth_, 120) + m.left() + m.right(), m.top() + m.bottom());
}

void StaggeredGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int StaggeredGridLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int columns = columnCount(area.width());
    const int columnWidth = std::max(1, (area.width() - (columns - 1) * spacing_) / columns);
    std::vector<int> heights(std::size_t(columns), 0);
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        const auto shortest = std::min_element(heights.begin(), heights.end());
        const int column = int(shortest - heights.begin());
        const int height = item->hasHeightForWidth() ? item->heightForWidth(columnWidth) : item->sizeHint().height();
        if (apply) {
            item->setGeometry(QRect(area.x() + column * (columnWidth + spacing_), area.y() + *shortest, columnWidth,
                                    height));
        }
        *shortest += height + spacing_;
    }
    const int tallest = *std::max_element(heights.begin(), heights.end());
    const QMargins m = contentsMargins();
    return std::max(0, tallest - (tallest > 0 ? spacing_ : 0)) + m.top() + m.bottom();
}

}  // namespace qd::framework
