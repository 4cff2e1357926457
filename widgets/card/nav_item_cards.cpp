#include "widgets/card/nav_item_cards.h"

#include "framework/constants/content_type.h"
#include "framework/ui/theme/color_ops.h"
#include "framework/ui/widgets/cards/task_cards.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/images/common_image_view.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "models/nodes/nav_node_data.h"
#include "widgets/card/card_parts.h"
#include "widgets/card/record_card_frame.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qd::widgets {

namespace {

namespace Palette = framework::Palette;
using framework::TextLabel;

template <class Node>
NavItemCard::Content itemContent(const Node& node) {
    NavItemCard::Content content;
    content.img = node.img.value_or(QString());
    content.title = node.text;
    content.kindTag = NavItemCard::kindLabel(node.contentType);
    content.minutesTag = node.minutes.value_or(QString()) + QStringLiteral("分钟");
    content.stars = int(std::clamp<qint64>(node.stars, 0, 5));
    content.starsText = QString::number(node.stars);
    return content;
}

}  // namespace

QString NavItemCard::kindLabel(std::optional<qint64> contentType) {
    return framework::ContentType::toName(int(std::clamp<qint64>(contentType.value_or(1), -1, 1000)));
}

void NavItemCard::setSelected(bool selected) {
    selected_ = selected;
    framework::CommonContainer::Options box = box_->options();
    box.selected = selected;
    box.noBorder = !selected;
    box_->setOptions(box);
}

qreal NavItemCard::starOpacity() const {
    return content_.stars * 0.2 * content_.starAlpha;
}

NavItemCard::NavItemCard(Content c, NavItemCardOptions options, QWidget* parent)
    : QWidget(parent), content_(std::move(c)), selected_(options.selected) {
    auto* body = new QWidget;
    QVBoxLayout* column = bareColumn(body);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(10, 20, 0, 0);
    top->setSpacing(0);
    if (content_.img) {
        framework::ImageViewProps picture = framework::ImageViewProps::circle(*content_.img, 64);
        if (content_.img->isEmpty()) {
            picture.assetPath = picture.placeholder;  // no address: the fallback picture at once
        }
        top->addWidget(new framework::CommonImageView(picture, body), 0, Qt::AlignTop);
    } else {
        top->addWidget(
            new framework::IconView(framework::appIcon(framework::AppIcon::imageOutline,
                                                       framework::withAlpha(Palette::grey(), 125 / 255.0)),
                                    64, body),
            0, Qt::AlignTop);
    }
    top->addSpacing(10);
    auto* info = new QWidget;
    QVBoxLayout* infoColumn = bareColumn(info);
    auto* title = new TextLabel(content_.title, {{}, 14, 700, Palette::black87()}, info);
    title->setMaxLines(1);
    infoColumn->addWidget(title);
    infoColumn->addSpacing(5);
    auto* tags = new QHBoxLayout;
    tags->setSpacing(0);
    for (const QString& tag : {content_.kindTag, content_.minutesTag}) {
        tags->addSpacing(8);
        framework::TagContainer::Options round;
        round.maxRadius = true;
        round.marginRight = 0;
        tags->addWidget(new framework::TagContainer(tag, {{}, 12, 400, Palette::black38()}, round, info));
    }
    tags->addStretch();
    infoColumn->addLayout(tags);
    infoColumn->addStretch();
    top->addWidget(framework::sidewaysRow(info, body), 1);

    QColor star = Palette::orange();
    star.setAlphaF(float(starOpacity()));
    top->addWidget(
        new framework::IconView(framework::appIcon(framework::AppIcon::starRounded, star), 28, body), 0,
        Qt::AlignTop);
    top->addSpacing(5);
    top->addWidget(new TextLabel(content_.starsText, {{}, 18, 700, Palette::grey()}, body), 0, Qt::AlignTop);
    top->addSpacing(10);
    column->addLayout(top);
    column->addSpacing(20);

    auto* band = new CardBand(CardBand::lightBlueStops(), 15, true, body);
    band->row()->setContentsMargins(0, 0, 0, 10);
    band->row()->addSpacing(15);
    auto* minutes = new TextLabel(content_.minutesTag, {{}, 16, 400, Palette::black54()}, band);
    minutes->setMaxLines(1);
    band->row()->addWidget(minutes, 1);
    band->row()->addSpacing(10);
    action_ = RecordCardFrame::actionButton(options.actionText, options.onTap);
    band->row()->addWidget(action_);
    band->row()->addSpacing(10);
    column->addWidget(band);

    // White follows the theme's surface; any other colour is the caller's.
    const bool white = options.bgColor == QColor(Qt::white);
    box_ = cardBox(this, body, options.width, options.margin, options.selected, 5,
                   white ? std::nullopt : std::optional<QColor>(options.bgColor));
}

NavQuizItemCard::NavQuizItemCard(const models::NavQuizNodeData& node, NavItemCardOptions options,
                                 QWidget* parent)
    : NavItemCard(itemContent(node), std::move(options), parent) {}

NavToolsItemCard::NavToolsItemCard(const models::NavToolsNodeData& node, NavItemCardOptions options,
                                   QWidget* parent)
    : NavItemCard(itemContent(node), std::move(options), parent) {}

namespace {

NavItemCard::Content placeholderContent() {
    NavItemCard::Content content;
    content.title = QStringLiteral("???");
    content.kindTag = QStringLiteral("???");
    content.minutesTag = QStringLiteral("??分钟");
    content.stars = 5;
    content.starsText = QStringLiteral("?");
    content.starAlpha = 125 / 255.0;
    return content;
}

}  // namespace

PlaceholderCard::PlaceholderCard(NavItemCardOptions options, QWidget* parent)
    : NavItemCard(placeholderContent(), std::move(options), parent) {}

}  // namespace qd::widgets
