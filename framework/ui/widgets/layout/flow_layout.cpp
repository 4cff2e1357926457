#include "framework/ui/widgets/layout/flow_layout.h"

#include <QWidget>

#include <cmath>

namespace qd::framework {

FlowLayout::FlowLayout(QWidget* parent, qreal spacing, qreal runSpacing)
    : QLayout(parent), spacing_(spacing), runSpacing_(runSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::setSpacings(qreal spacing, qreal runSpacing) {
    spacing_ = spacing;
    runSpacing_ = runSpacing;
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) {
        return nullptr;
    }
    return items_.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::sizeHint() const {
    // Preferred: everything on one line.
    int w = 0;
    int h = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize s = item->sizeHint();
        w += s.width() + (w > 0 ? int(std::lround(spacing_)) : 0);
        h = std::max(h, s.height());
    }
    const QMargins m = contentsMargins();
    return {w + m.left() + m.right(), h + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (QLayoutItem* item : items_) {
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Line {
        QList<QLayoutItem*> items;
        int width = 0;
        int height = 0;
    };
    QList<Line> lines(1);
    const int gap = int(std::lround(spacing_));
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize s = item->sizeHint().boundedTo(QSize(std::max(1, area.width()), QWIDGETSIZE_MAX));
        Line* line = &lines.last();
        const int needed = line->items.isEmpty() ? s.width() : line->width + gap + s.width();
        if (!line->items.isEmpty() && needed > area.width()) {
            lines.append(Line{});
            line = &lines.last();
        }
        line->width = line->items.isEmpty() ? s.width() : line->width + gap + s.width();
        line->height = std::max(line->height, s.height());
        line->items.append(item);
    }
    int y = area.top();
    const int runGap = int(std::lround(runSpacing_));
    bool first = true;
    for (const Line& line : lines) {
        if (line.items.isEmpty()) {
            continue;
        }
        if (!first) {
            y += runGap;
        }
        first = false;
        if (apply) {
            int x = area.left() + std::max(0, (area.width() - line.width) / 2);
            for (QLayoutItem* item : line.items) {
                const QSize s = item->sizeHint().boundedTo(QSize(std::max(1, area.width()), QWIDGETSIZE_MAX));
                item->setGeometry(QRect(QPoint(x, y + (line.height - s.height()) / 2), s));
                x += s.width() + gap;
            }
        }
        y += line.height;
    }
    return y - area.top() + contentsMargins().top() + contentsMargins().bottom();
}

}  // namespace qd::framework
