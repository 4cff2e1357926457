#pragma once

#include "widgets/markdown/md_object.h"
#include "widgets/markdown/md_text_style.h"

#include <memory>

namespace qd::widgets {

class TexBox;

// A formula in the text: the TeX typeset in the formula font at the surrounding size, weight and
// colour; unparsable TeX shows its source in the surrounding style. A selection takes it whole and
// a copy yields its TeX.
class FormulaObject : public MdObject {
public:
    FormulaObject(QString tex, MdTextStyle style, bool isInline, MdTextStyle surrounding);
    ~FormulaObject() override;

    QSizeF size(qreal availableWidth) override;
    qreal baseline() const override;
    void paint(QPainter& painter, const QRectF& rect) override;
    QString copyText() const override { return tex_; }

    // Whether the TeX parsed (else the source is shown).
    bool typeset() const { return box_ != nullptr; }

private:
    QString tex_;
    MdTextStyle style_;
    bool inline_;
    MdTextStyle surrounding_;
    std::shared_ptr<TexBox> box_;
};

}  // namespace qd::widgets
