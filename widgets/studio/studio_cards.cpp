#include "widgets/studio/studio_cards.h"

#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/lists/text_avatar.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "models/studio/studio_records.h"
#include "widgets/card/card_parts.h"
#include "widgets/card/record_card_frame.h"
#include "widgets/studio/studio_labels.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qd::widgets {

namespace Palette = framework::Palette;
using framework::TextLabel;

StudioCard::StudioCard(Content c, QWidget* parent) : QWidget(parent) {
    auto* body = new QWidget;
    QVBoxLayout* column = bareColumn(body);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 20, 10, 0);
    header->setSpacing(0);
    header->addWidget(new framework::TextAvatar(c.name, framework::TextAvatar::Shape::circle, body), 0,
                      Qt::AlignTop);
    header->addSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    name_ = new TextLabel(c.name, {{}, 14, 700, Palette::black87()}, body);
    name_->setMaxLines(1);
    texts->addWidget(name_);
    texts->addSpacing(5);
    second_ = new TextLabel(c.secondLine, {{}, 14, 400, Palette::grey()}, body);
    second_->setMaxLines(1);
    texts->addWidget(second_);
    texts->addStretch();
    header->addLayout(texts, 1);
    header->addSpacing(10);
    column->addLayout(header);
    column->addSpacing(20);

    auto* strip = new CardBand(c.stripStops, 15, c.themedStrip, body);
    strip->row()->setContentsMargins(0, 0, 0, 10);
    strip->row()->addSpacing(15);
    strip_ = new TextLabel(c.stripLabel, {{}, 14, 400, Palette::black87()}, strip);
    strip_->setMaxLines(1);
    strip->row()->addWidget(strip_, 1);
    strip->row()->addSpacing(10);
    if (!c.buttonText.isEmpty()) {
        button_ = RecordCardFrame::actionButton(c.buttonText, c.onButton);
        strip->row()->addWidget(button_);
    } else {
        strip->row()->addWidget(fixedGap(0, 40, strip));
    }
    strip->row()->addSpacing(10);
    column->addWidget(strip);

    box_ = cardBox(this, body, c.width, c.margin, c.selected);
}

namespace {

QColor alpha(QColor color, int value) {
    color.setAlpha(value);
    return color;
}

StudioCard::Content templateContent(const models::StudioTemplate& t, std::function<void()> onTap) {
    const QColor scene = StudioSceneType::color(t.type);
    StudioCard::Content c;
    c.name = t.name;
    c.secondLine = t.description;
    c.stripLabel = JsonKeys::toName(t.key);
    c.stripStops = {{0.0, alpha(scene, 100)}, {0.5, alpha(scene, 150)}, {1.0, alpha(scene, 80)}};
    c.themedStrip = false;
    c.buttonText = QStringLiteral("详情");
    c.onButton = std::move(onTap);
    return c;
}

StudioCard::Content datasetContent(const models::StudioDataset& d, std::function<void()> onButton,
                                   const QString& buttonText, qreal width) {
    StudioCard::Content c;
    c.name = d.name;
    c.secondLine = d.code;
    c.stripLabel = StudioDatasetType::toName(d.type);
    c.stripStops = CardBand::lightBlueStops();
    c.buttonText = buttonText;
    c.onButton = std::move(onButton);
    c.width = width;
    return c;
}

StudioCard::Content agentContent(const models::StudioAgent& a, const AgentCard::Params& p) {
    StudioCard::Content c;
    c.name = a.name;
    c.secondLine = a.description;
    c.stripLabel = p.showTime ? a.createTimeStr() : QString();
    c.stripStops = CardBand::lightBlueStops();
    c.buttonText = p.readOnly ? QString() : QStringLiteral("详情");
    c.onButton = p.onTap;
    c.width = p.width;
    c.margin = p.margin;
    c.selected = p.selected;
    return c;
}

}  // namespace

TemplateCard::TemplateCard(const models::StudioTemplate& studioTemplate, std::function<void()> onTap,
                           QWidget* parent)
    : StudioCard(templateContent(studioTemplate, std::move(onTap)), parent) {}

DatasetCard::DatasetCard(const models::StudioDataset& dataset, std::function<void()> onButton,
                         const QString& buttonText, qreal width, QWidget* parent)
    : StudioCard(datasetContent(dataset, std::move(onButton), buttonText, width), parent) {}

AgentCard::AgentCard(const models::StudioAgent& agent, Params params, QWidget* parent)
    : StudioCard(agentContent(agent, params), parent) {}

}  // namespace qd::widgets
