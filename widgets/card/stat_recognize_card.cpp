#include "widgets/card/stat_recognize_card.h"

#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "models/research/stat_recognize_simple.h"
#include "widgets/card/card_parts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qd::widgets {

StatRecognizeCard::StatRecognizeCard(const models::StatRecognizeSimple& stat, QWidget* parent)
    : RecordCardFrame(parent) {
    auto* head = new QWidget;
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(10, 5, 0, 0);
    headRow->addWidget(new framework::TagContainer(stat.keyword, {{}, 14, 400, stat.color()}), 0,
                       Qt::AlignLeft);
    headRow->addStretch();

    auto* body = new QWidget;
    auto* padded = new QVBoxLayout(body);
    padded->setContentsMargins(10, 20, 10, 0);
    padded->addWidget(
        new framework::TextLabel(stat.text, {{}, 14, 400, framework::Palette::black87()}, body));

    RecordCardParts parts;
    parts.head = head;
    parts.body = body;
    parts.time = stat.createTimeStr();
    parts.actions = {fixedGap(0, 30)};
    parts.margin = 5;
    build(std::move(parts));
}

}  // namespace qd::widgets
