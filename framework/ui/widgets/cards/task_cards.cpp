#include "framework/ui/widgets/cards/task_cards.h"
#include "framework/ui/theme/color_ops.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/theme_adapt.h"

#include "framework/constants/content_type.h"
#include "framework/core/clock.h"
#include "framework/ui/widgets/box/box_painter.h"
#include "framework/ui/widgets/buttons/painted_button.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/images/common_image_view.h"
#include "framework/ui/widgets/lists/time_ago.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/text/text_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace qd::framework {

namespace {

QToolButton* iconButton(AppIcon icon, const QColor& color, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(appIcon(icon, color));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QWidget* emptyBox48(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setFixedHeight(48);
    return box;
}

}  // namespace

// The light blue-to-white band across the bottom of a card, with rounded bottom corners.
class CardGradientBand : public QWidget {
public:
    explicit CardGradientBand(qreal radius, QWidget* parent = nullptr) : QWidget(parent), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, width(), 0);
        const bool dark = currentTheme().brightness == Brightness::Dark;
        gradient.setColorAt(0, dark ? currentTheme().colorScheme.surfaceContainerHighest : QColor::fromRgba(0xFFE3F2FD));
        gradient.setColorAt(1, paperColor(Qt::white));
        painter.fillPath(roundedPath(QRectF(rect()), {0, 0, radius_, radius_}), gradient);
    }

private:
    qreal radius_;
};

// A row that scrolls sideways when it is too wide.
QScrollArea* sidewaysRow(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    content->setAutoFillBackground(false);
    return area;
}

TagContainer* pillTag(const QString& text, QWidget* parent) {
    TagContainer::Options options;
    options.maxRadius = true;
    return new TagContainer(text, {{}, 12, 400, Palette::black38()}, options, parent);
}

QAbstractButton* cardTextButton(const QString& text, const QColor& textColor, std::function<void()> action,
                                  QWidget* parent) {
    auto* button = new PaintedButton(parent);
    button->setBoxDecoration({Palette::white(), {}, CornerRadii::all(12), elevationShadows(2)});
    button->setContentPadding(EdgeInsets::symmetric(16, 8));
    button->setMinimumBoxSize(QSize(64, 36));
    button->setOverlayColor(textColor);
    button->setText(text);
    auto* label = new TextLabel(text, {{}, 14, 600, textColor}, button);
    label->setMaxLines(1);
    button->addChild(label);
    QObject::connect(button, &QAbstractButton::clicked, button, [action] {
        if (action) {
            action();
        }
    });
    return button;
}

QWidget* cardBand(qreal radius, QWidget* parent) {
    return new CardGradientBand(radius, parent);
}

QString taskCountText(const UserTask& task) {
    return QString::number(task.finishTimer) + QStringLiteral("/") +
           (task.timer < 1 ? QStringLiteral("∞") : QString::number(task.timer));
}

UserTaskCard::UserTaskCard(Params p, QWidget* parent) : QWidget(parent) {
    const UserTask& task = p.task;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* upper = new QHBoxLayout;
    upper->setContentsMargins(12, 12, 12, 8);
    upper->setSpacing(12);
    if (!task.img.isEmpty()) {
        upper->addWidget(new CommonImageView(ImageViewProps::circle(task.img, 64), content), 0, Qt::AlignTop);
    } else {
        auto* icon = new QLabel(content);
        icon->setPixmap(appIconPixmap(AppIcon::taskDoneOutline, 32, withAlpha(AppColors::mainColor(), 200 / 255.0),
                                      devicePixelRatioF()));
        icon->setAlignment(Qt::AlignCenter);
        auto* circle = new DecoratedBox(icon, content);
        circle->setDecoration({withAlpha(AppColors::mainColor(), 25 / 255.0), {}, CornerRadii::all(32), {}});
        circle->setBoxWidth(64);
        circle->setBoxHeight(64);
        upper->addWidget(circle, 0, Qt::AlignTop);
    }
    auto* info = new QWidget;
    auto* infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(0, 0, 0, 0);
    infoColumn->setSpacing(6);
    auto* title = new TextLabel(task.text, {{}, 14, 700, Palette::black87()}, info);
    title->setMaxLines(1);
    infoColumn->addWidget(title);
    tagTexts_ = {task.typeName(), ContentType::toName(task.parentType), taskCountText(task)};
    auto* tags = new QHBoxLayout;
    tags->setSpacing(0);
    for (const QString& t : tagTexts_) {
        tags->addWidget(pillTag(t, info));
    }
    tags->addStretch();
    infoColumn->addLayout(tags);
    infoColumn->addStretch();
    upper->addWidget(sidewaysRow(info, content), 1);
    column->addLayout(upper, 1);

    auto* band = new CardGradientBand(15, content);
    auto* lower = new QHBoxLayout(band);
    lower->setContentsMargins(12, 6, 8, 6);
    lower->setSpacing(8);
    timeText_ = task.status == 3 ? task.latelyFinishTimeStr() : task.validTimeRange();
    auto* time = new TextLabel(timeText_, {{}, 16, 400, Palette::black54()});
    time->setMaxLines(1);
    lower->addWidget(sidewaysRow(time, band), 1);
    if (p.readOnly) {
        auto* tag = new TagContainer(p.label, {{}, 14, 400, Palette::black54()},
                                     {withAlpha(AppColors::mainColor(), 50 / 255.0), 0, 5, false, 5, 5}, band);
        lower->addWidget(tag);
    } else {
        labelButton_ = cardTextButton(p.label, AppColors::mainColor(), p.onTap, band);
        lower->addWidget(labelButton_);
    }
    if (task.status == 0) {
        actionIcon_ = iconButton(AppIcon::lockOpenOutline, withAlpha(Palette::blue(), 125 / 255.0),
                                 QStringLiteral("启用"), band);
        connect(actionIcon_, &QAbstractButton::clicked, this, [onAction = p.onAction] {
            if (onAction) {
                onAction(2);
            }
        });
    } else if (task.status != 3) {
        actionIcon_ = iconButton(AppIcon::deleteOutline, withAlpha(Palette::red(), 125 / 255.0),
                                 QStringLiteral("放弃"), band);
        connect(actionIcon_, &QAbstractButton::clicked, this, [onAction = p.onAction] {
            if (onAction) {
                onAction(0);
            }
        });
    }
    if (actionIcon_ != nullptr) {
        lower->addWidget(actionIcon_);
    }
    column->addWidget(band);

    CommonContainer::Options box;
    box.margin = p.margin;
    box.radius = 15;
    box.padding = 0;
    box.noBorder = true;
    box.height = 165;
    box_ = new CommonContainer(content, p.width, box, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box_);
}

NavContentItemCard::NavContentItemCard(Params p, QWidget* parent) : QWidget(parent) {
    const NavContentNodeData& node = p.node;
    // The Chinese relative-time texts, registered when a card starts.
    RelativeTimeFormatter::setLocaleMessages(QStringLiteral("zh_CN"), std::make_shared<TimeAgoWidget>());

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* upper = new QHBoxLayout;
    upper->setContentsMargins(12, 12, 12, 8);
    upper->setSpacing(12);
    upper->addWidget(new CommonImageView(ImageViewProps::circle(node.img, 48), content), 0, Qt::AlignTop);
    auto* info = new QWidget;
    auto* infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(0, 0, 0, 0);
    infoColumn->setSpacing(6);
    auto* title = new TextLabel(node.text, {{}, 16, 700, Palette::black87()}, info);
    title->setMaxLines(1);
    infoColumn->addWidget(title);
    tagTexts_ = {ContentType::toName(node.contentType.value_or(1)),
                 node.minutes.value_or(QString()) + QStringLiteral("分钟")};
    auto* tags = new QHBoxLayout;
    tags->setSpacing(0);
    for (const QString& t : tagTexts_) {
        tags->addWidget(pillTag(t, info));
    }
    tags->addStretch();
    infoColumn->addLayout(tags);
    upper->addWidget(sidewaysRow(info, content), 1);
    column->addLayout(upper, 1);

    if (!p.hideFooter) {
        auto* band = new CardGradientBand(15, content);
        auto* lower = new QHBoxLayout(band);
        lower->setContentsMargins(12, 4, 8, 4);
        lower->setSpacing(8);
        if (p.records.isEmpty() || p.records.first() == nullptr) {
            doneLabel_ = new TextLabel(QStringLiteral("未完成"), {{}, 14, 400, Palette::grey()}, band);
        } else {
            const qint64 now = p.now ? p.now() : Clock::system().nowMs();
            doneLabel_ = new TextLabel(
                RelativeTimeFormatter::format(p.records.first()->createTime, now, QStringLiteral("zh_CN")),
                {{}, 14, 400, Palette::green()}, band);
        }
        doneLabel_->setMaxLines(1);
        lower->addWidget(doneLabel_, 1);
        if (p.onStart) {
            startButton_ = cardTextButton(QStringLiteral("立即开始"), p.buttonColor,
                                            [node, onStart = p.onStart] { tapNavContent(node, onStart); }, band);
            lower->addWidget(startButton_);
        } else {
            lower->addWidget(emptyBox48(band));
        }
        if (p.showAction) {
            actionButton_ = cardTextButton(p.actionText, p.buttonColor, p.onAction, band);
            lower->addWidget(actionButton_);
        } else {
            lower->addWidget(emptyBox48(band));
        }
        column->addWidget(band);
    }

    CommonContainer::Options box;
    box.margin = p.margin;
    box.radius = 15;
    box.padding = 0;
    box.noBorder = true;
    box.bgColor = p.bgColor;
    box_ = new CommonContainer(content, p.width > 0 ? p.width : -1, box, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box_);
}

QuizPercentIndicator::QuizPercentIndicator(Params params, QWidget* parent) : QWidget(parent), params_(params) {
    setFixedSize(sizeHint());
}

qreal QuizPercentIndicator::fraction() const {
    if (params_.total <= 0) {
        return 0;
    }
    return std::clamp(params_.value / params_.total, 0.0, 1.0);
}

QSize QuizPercentIndicator::sizeHint() const {
    const int side = int(std::ceil(2 * params_.radius));
    return {side, side};
}

void QuizPercentIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring sits inside the circle of the radius, the stroke centred on radius − lineWidth / 2.
    const qreal inset = params_.lineWidth / 2;
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(withAlpha(Palette::grey(), 0.6), params_.lineWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(ring);
    const qreal f = fraction();
    if (f > 0) {
        painter.setPen(QPen(withAlpha(AppColors::mainColor(), params_.progressOpacity), params_.lineWidth,
                            Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(ring, 90 * 16, -int(std::lround(360 * 16 * f)));
    }
}

}  // namespace qd::framework
