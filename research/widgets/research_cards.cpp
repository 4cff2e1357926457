#include "research/widgets/research_cards.h"

#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/cards/task_cards.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qd::research {

using framework::TextLabel;
namespace Palette = framework::Palette;

namespace {

constexpr int kLogoSize = 48;

// The application logo, drawn from its SVG at the screen's pixel ratio.
QLabel* logo(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(kLogoSize, kLogoSize);
    const qreal ratio = parent != nullptr ? parent->devicePixelRatioF() : 1.0;
    label->setPixmap(framework::renderSvg(QStringLiteral(":/assets/icons/appicon.svg"), QSize(kLogoSize, kLogoSize), ratio));
    return label;
}

}  // namespace

DutyModeTag dutyModeTag(std::optional<int> dutyMode) {
    switch (dutyMode.value_or(0)) {
    case 0:
        return {QStringLiteral("开放随访"), Palette::green()};
    case 1:
        return {QStringLiteral("主试随访"), QColor::fromRgba(0xFF9C27B0)};
    default:
        return {QStringLiteral("未知"), Palette::grey()};
    }
}

ResearchListCard::ResearchListCard(Params p, QWidget* parent)
    : QWidget(parent), tagText_(p.tagText), tagColor_(p.tagColor) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* upper = new QHBoxLayout;
    upper->setContentsMargins(12, 12, 12, 10);
    upper->setSpacing(12);
    upper->addWidget(logo(content), 0, Qt::AlignTop);
    auto* info = new QVBoxLayout;
    info->setContentsMargins(0, 0, 0, 0);
    info->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    title_ = new TextLabel(p.title, {{}, 16, 700, framework::inkColor(Palette::black87())}, content);
    if (p.titleLines > 0) {
        title_->setMaxLines(p.titleLines);
    }
    titleRow->addWidget(title_, 1);
    if (!p.tagText.isEmpty()) {
        framework::TagContainer::Options options;
        QColor fill = p.tagColor;
        fill.setAlpha(200);
        options.color = fill;
        tag_ = new framework::TagContainer(p.tagText, {{}, 12, 400, Palette::white()}, options, content);
        titleRow->addWidget(tag_, 0, Qt::AlignTop);
    }
    info->addLayout(titleRow);
    subtitle_ = new TextLabel(p.subtitle, {{}, 13, 400, Palette::grey()}, content);
    subtitle_->setMaxLines(2);
    if (p.subtitleBox) {
        subtitle_->setFixedHeight(40);
    }
    info->addWidget(subtitle_);
    info->addStretch();
    upper->addLayout(info, 1);
    column->addLayout(upper, 1);

    QWidget* band = framework::cardBand(15, content);
    auto* lower = new QHBoxLayout(band);
    lower->setContentsMargins(12, 4, 8, 4);
    lower->setSpacing(8);
    band_ = new TextLabel(p.bandText, {{}, 13, 400, framework::inkColor(Palette::black54())}, band);
    band_->setMaxLines(1);
    lower->addWidget(band_, 1);
    for (const Button& button : p.buttons) {
        QAbstractButton* view = framework::cardTextButton(button.text, framework::AppColors::mainColor(), button.action, band);
        buttons_ << view;
        lower->addWidget(view);
    }
    column->addWidget(band);

    framework::CommonContainer::Options box;
    box.radius = 15;
    box.padding = 0;
    box.noBorder = true;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new framework::CommonContainer(content, -1, box, this));
}

ResearchListCard* makeProjectCard(const framework::UserProject& project, bool editable, std::function<void()> onEdit,
                                  std::function<void()> onDetail, QWidget* parent) {
    const DutyModeTag tag = dutyModeTag(project.dutyMode);
    ResearchListCard::Params p;
    p.title = project.name;
    p.titleLines = 1;
    p.tagText = tag.text;
    p.tagColor = tag.color;
    p.subtitle = project.description;
    p.subtitleBox = true;
    p.bandText = project.timeStr();
    if (editable) {
        p.buttons << ResearchListCard::Button{QStringLiteral("编辑"), std::move(onEdit)};
    }
    p.buttons << ResearchListCard::Button{QStringLiteral("详情"), std::move(onDetail)};
    return new ResearchListCard(std::move(p), parent);
}

ResearchListCard* makeMemberCard(const ResearchMember& member, std::function<void()> onRemove, QWidget* parent) {
    ResearchListCard::Params p;
    p.title = member.userName;
    p.subtitle = member.phone;
    p.bandText = member.createTimeStr();
    p.buttons << ResearchListCard::Button{QStringLiteral("移除"), std::move(onRemove)};
    return new ResearchListCard(std::move(p), parent);
}

ResearchListCard* makeUserCard(const framework::UserInfo& user, std::function<void()> onAdd, QWidget* parent) {
    ResearchListCard::Params p;
    p.title = user.nickName;
    const QString phone = user.phoneNumber.value_or(QString());
    p.subtitle = phone.isEmpty() ? QStringLiteral("未绑定手机号") : phone;
    p.bandText = user.createTimeStr();
    p.buttons << ResearchListCard::Button{QStringLiteral("添加"), std::move(onAdd)};
    return new ResearchListCard(std::move(p), parent);
}

}  // namespace qd::research
