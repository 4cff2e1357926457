#include "widgets/markdown/formula_object.h"

#include "widgets/markdown/tex_formula.h"

#include <QFontMetricsF>
#include <QPainter>

namespace qd::widgets {

FormulaObject::FormulaObject(QString tex, MdTextStyle style, bool isInline, MdTextStyle surrounding)
    : tex_(std::move(tex)),
      style_(std::move(style)),
      inline_(isInline),
      surrounding_(std::move(surrounding)) {
    box_ = TexBox::typeset(tex_, style_.fontSize.value_or(14), style_.fontWeight.value_or(400), !inline_);
}

FormulaObject::~FormulaObject() = default;

QSizeF FormulaObject::size(qreal) {
    if (!box_) {
        const QFontMetricsF fm(surrounding_.font());
        return {fm.horizontalAdvance(tex_), fm.height()};
    }
    return {box_->width(), box_->ascent() + box_->descent()};
}

qreal FormulaObject::baseline() const {
    if (!box_) {
        return QFontMetricsF(surrounding_.font()).ascent();
    }
    return box_->ascent();
}

void FormulaObject::paint(QPainter& painter, const QRectF& rect) {
    painter.save();
    if (!box_) {
        // Unparsable TeX shows its source in the surrounding style.
        painter.setFont(surrounding_.font());
        painter.setPen(surrounding_.color.isValid() ? surrounding_.color : style_.color);
        painter.drawText(QPointF(rect.left(), rect.top() + baseline()), tex_);
    } else {
        box_->paint(painter, QPointF(rect.left(), rect.top() + box_->ascent()), style_.color);
    }
    painter.restore();
}

}  // namespace qd::widgets
