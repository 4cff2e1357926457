#include "widgets/card/record_card_frame.h"

#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/cards/task_cards.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "widgets/card/card_parts.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qd::widgets {

using framework::TextLabel;

RecordCardFrame::RecordCardFrame(QWidget* parent) : QWidget(parent) {}

TextLabel* RecordCardFrame::headTitle(const QString& text) {
    auto* title = new TextLabel(text, {{}, 18, 800, framework::Palette::black87()});
    title->setAlignment(Qt::AlignCenter);
    return title;
}

QWidget* RecordCardFrame::actionButton(const QString& text, std::function<void()> action, QColor color) {
    return framework::cardTextButton(text, color.isValid() ? color : framework::AppColors::mainColor(),
                                     std::move(action), nullptr);
}

void RecordCardFrame::build(RecordCardParts parts) {
    auto* content = new QWidget;
    QVBoxLayout* column = bareColumn(content);
    column->addSpacing(5);
    if (parts.head != nullptr) {
        column->addWidget(parts.head);
    }
    if (parts.body != nullptr) {
        column->addWidget(parts.body);
    }
    column->addSpacing(20);

    band_ = new CardBand(CardBand::lightBlueStops(), 15, true, content);
    band_->row()->setContentsMargins(0, 0, 0, 10);
    band_->row()->addSpacing(15);
    time_ = new TextLabel(parts.time, {{}, 16, 400, framework::Palette::black54()}, band_);
    time_->setMaxLines(1);
    band_->row()->addWidget(time_, 1);
    for (QWidget* action : parts.actions) {
        action->setParent(band_);
        band_->row()->addWidget(action, 0, Qt::AlignVCenter);
    }
    column->addWidget(band_);

    box_ = cardBox(this, content, parts.width, parts.margin);
}

}  // namespace qd::widgets
