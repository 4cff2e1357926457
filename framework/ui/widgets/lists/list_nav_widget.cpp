#include "framework/ui/widgets/lists/list_nav_widget.h"
#include "framework/ui/theme/color_ops.h"

#include "framework/ui/widgets/box/box_painter.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/images/common_image_view.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"

#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace qd::framework {

QString tableTypeTag(std::optional<int> tableType) {
    static const QHash<int, QString> tags = {
        {1, QStringLiteral("启动器")}, {2, QStringLiteral("方案")},   {3, QStringLiteral("主题")},
        {4, QStringLiteral("场景")},   {5, QStringLiteral("控制")},   {7, QStringLiteral("工具")},
        {8, QStringLiteral("任务")},   {9, QStringLiteral("控制")},   {10, QStringLiteral("问卷")},
        {13, QStringLiteral("模块")},  {14, QStringLiteral("访谈")},  {25, QStringLiteral("工作流")},
        {26, QStringLiteral("控制")},  {27, QStringLiteral("管线")},  {28, QStringLiteral("比较")},
        {29, QStringLiteral("代理")},  {41, QStringLiteral("全周期")}, {42, QStringLiteral("客户")},
        {43, QStringLiteral("养成")},  {44, QStringLiteral("学习")},  {45, QStringLiteral("应用")},
        {46, QStringLiteral("决策")},  {47, QStringLiteral("质控")},
    };
    return tableType ? tags.value(*tableType, QStringLiteral("none")) : QStringLiteral("none");
}

void tapNavContent(const NavContentNodeData& item, const NavItemTap& onTap) {
    if (onTap) {
        onTap(item.tableType.value_or(15), item.jsonId.value_or(0), item.contentType.value_or(11), item.modeType);
    }
}

CommonCard::CommonCard(QWidget* child, std::function<void()> onTap, QWidget* parent)
    : DecoratedBox(child, parent), onTap_(std::move(onTap)) {
    setDecoration({Palette::white(), {}, CornerRadii::all(20), {}});
    setPadding(EdgeInsets::all(15));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void CommonCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
        onTap_();
    }
}

void CommonCard::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onTap_) {
        onTap_();
        return;
    }
    DecoratedBox::keyPressEvent(event);
}

void CommonCard::focusInEvent(QFocusEvent* event) {
    update();
    DecoratedBox::focusInEvent(event);
}

void CommonCard::focusOutEvent(QFocusEvent* event) {
    update();
    DecoratedBox::focusOutEvent(event);
}

void CommonCard::paintEvent(QPaintEvent* event) {
    DecoratedBox::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawPath(roundedPath(boxRect().adjusted(1, 1, -1, -1), decoration().radii));
    }
}

ListNavItemWidget::ListNavItemWidget(const NavContentNodeData& item, NavItemTap onTap, QWidget* parent)
    : QWidget(parent), starOpacity_(std::clamp(0.2 * item.stars, 0.0, 1.0)) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new CommonImageView(ImageViewProps::circle(item.img, 48), content), 0, Qt::AlignVCenter);
    row->addSpacing(15);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* title = new TextLabel(item.text, {{}, 16, 700, Palette::black87()}, content);
    title->setMaxLines(1);
    column->addWidget(title);
    const QString intro = item.intro.value_or(QString());
    if (!intro.isEmpty()) {
        column->addSpacing(4);
        auto* introLabel = new TextLabel(intro, {{}, 14, 400, Palette::grey()}, content);
        introLabel->setMaxLines(2);
        column->addWidget(introLabel);
    }
    column->addSpacing(8);
    tag_ = new TextLabel(tableTypeTag(item.tableType), {{}, 12, 700, QColor::fromRgba(0xFFC1911B)}, content);
    tag_->setMaxLines(1);
    auto* tagBox = new DecoratedBox(tag_, content);
    tagBox->setDecoration({withAlpha(Palette::orangeAccent(), 40 / 255.0), {}, CornerRadii::all(1), {}});
    tagBox->setPadding(EdgeInsets::symmetric(8, 2));
    tagBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addWidget(tagBox, 0, Qt::AlignLeft);
    row->addLayout(column, 1);
    row->addSpacing(10);

    auto* star = new QLabel(content);
    star->setObjectName(QStringLiteral("ratingStar"));
    star->setPixmap(
        appIconPixmap(AppIcon::starRounded, 28, withAlpha(Palette::orange(), starOpacity_), devicePixelRatioF()));
    row->addWidget(star, 0, Qt::AlignVCenter);
    row->addSpacing(5);
    auto* stars = new TextLabel(QString::number(item.stars), {{}, 18, 700, Palette::grey()}, content);
    stars->setMaxLines(1);
    row->addWidget(stars, 0, Qt::AlignVCenter);

    card_ = new CommonCard(content, [item, onTap] { tapNavContent(item, onTap); }, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 0, 5, 5);
    outer->addWidget(card_);
}

ListNavWidget::ListNavWidget(const NavCategory& category, NavItemTap onTap, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new TextLabel(category.text, {{}, 22, 700, QColor()}, this);
    heading->setMaxLines(1);
    auto* headingBox = new QHBoxLayout;
    headingBox->setContentsMargins(20, 10, 0, 0);
    headingBox->addWidget(heading);
    column->addLayout(headingBox);
    for (const NavContentNodeData& item : category.list) {
        auto* view = new ListNavItemWidget(item, onTap, this);
        auto* pad = new QVBoxLayout;
        pad->setContentsMargins(5, 5, 5, 5);
        pad->addWidget(view);
        column->addLayout(pad);
        items_ << view;
    }
    column->addStretch();
}

}  // namespace qd::framework
