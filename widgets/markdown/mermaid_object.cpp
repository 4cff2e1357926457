#include "widgets/markdown/mermaid_object.h"

#include "widgets/markdown/flowchart.h"

#include <QPainter>
#include <QPainterPath>

namespace qd::widgets {

namespace {

constexpr qreal kOuterMargin = 8;
constexpr qreal kInset = 12;
constexpr qreal kRadius = 16;

}  // namespace

MermaidObject::MermaidObject(QString source, Style style, std::unique_ptr<CodeField> fallback)
    : source_(std::move(source)), style_(style), fallback_(std::move(fallback)) {
    fallback_->changed = [this](bool relayout) { notify(relayout); };
    const std::optional<Flowchart> chart = Flowchart::parse(source_);
    if (chart) {
        layout_ = layoutFlowchart(*chart);
    }
}

MermaidObject::~MermaidObject() = default;

QSizeF MermaidObject::size(qreal availableWidth) {
    if (!layout_) {
        return fallback_->size(availableWidth);
    }
    const qreal inner = std::max<qreal>(availableWidth - 2 * kInset, 40);
    scale_ = std::min<qreal>(1.0, inner / std::max<qreal>(layout_->size.width(), 1));
    return {availableWidth, layout_->size.height() * scale_ + 2 * kInset + 2 * kOuterMargin};
}

void MermaidObject::paint(QPainter& painter, const QRectF& rect) {
    if (!layout_) {
        fallback_->paint(painter, rect);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = rect.adjusted(0.5, kOuterMargin + 0.5, -0.5, -kOuterMargin - 0.5);
    QPainterPath path;
    path.addRoundedRect(frame, kRadius, kRadius);
    painter.fillPath(path, style_.background);
    painter.setPen(QPen(style_.border, 1));
    painter.drawPath(path);
    const qreal w = layout_->size.width() * scale_;
    painter.translate(frame.left() + (frame.width() - w) / 2, frame.top() + kInset);
    painter.scale(scale_, scale_);
    paintFlowchart(painter, *layout_,
                   FlowchartColors{style_.background, style_.nodeFill, style_.nodeStroke, style_.nodeText,
                                   style_.edge, style_.edgeText});
    painter.restore();
}

bool MermaidObject::press(QPointF at) {
    return !layout_ && fallback_->press(at);
}

bool MermaidObject::clickableAt(QPointF at) const {
    return !layout_ && fallback_->clickableAt(at);
}

bool MermaidObject::scrollBy(qreal dx) {
    return !layout_ && fallback_->scrollBy(dx);
}

}  // namespace qd::widgets
