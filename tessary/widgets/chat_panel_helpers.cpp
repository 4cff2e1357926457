#include "tessary/widgets/chat_panel_helpers.h"

#include "tessary/widgets/chat_view_kit.h"

#include <QBoxLayout>

namespace qd::tessary {

StatChip::StatChip(const QString& text, const QColor& color, QWidget* parent) : QWidget(parent) {
    label_ = kit::text(text, {.size = 11, .color = color, .weight = 500, .wrap = false});
    framework::BoxDecoration decoration;
    decoration.fill = kit::withAlpha(color, 0.1);
    decoration.border = framework::BoxBorder::uniform(kit::withAlpha(color, 0.3), 1);
    decoration.radii = framework::CornerRadii::all(8);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kit::box(label_, decoration, framework::EdgeInsets::symmetric(6, 2)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString StatChip::text() const {
    return label_->text();
}

void StatChip::setText(const QString& text) {
    label_->setText(text);
}

}  // namespace qd::tessary
