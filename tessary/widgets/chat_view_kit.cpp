#include "tessary/widgets/chat_view_kit.h"

#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/theme/theme_data.h"
#include "framework/ui/theme/text_style.h"
#include "framework/ui/widgets/box/decorated_box.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace qd::tessary::kit {

const framework::ColorScheme& scheme() {
    return framework::currentTheme().colorScheme;
}

QRgb themeStamp() {
    return scheme().surface.rgba() ^ (scheme().primary.rgba() << 1);
}

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

QString monoFamily() {
    return QStringLiteral("JetBrainsMono");
}

QLabel* text(const QString& content, const TextOptions& options, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(content);
    label->setWordWrap(options.wrap);
    QFont font = label->font();
    if (options.mono) {
        font.setFamilies({monoFamily(), framework::platformDefaultFontFamily()});
    } else if (const QString family = framework::platformDefaultFontFamily(); !family.isEmpty()) {
        font.setFamilies({family});
    }
    font.setPixelSize(int(options.size));
    font.setWeight(QFont::Weight(options.weight));
    font.setItalic(options.italic);
    label->setFont(font);
    const QColor color = options.color.isValid() ? options.color : scheme().onSurface;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
    if (options.selectable) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        label->setCursor(Qt::IBeamCursor);
    }
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

framework::IconView* icon(const QString& materialName, const QColor& color, qreal size, QWidget* parent) {
    auto* view = new framework::IconView(framework::svgIcon(framework::materialIconPath(materialName), color), size,
                                         parent);
    view->setObjectName(materialName);
    return view;
}

framework::DecoratedBox* box(QWidget* child, const framework::BoxDecoration& decoration,
                             const framework::EdgeInsets& padding, QWidget* parent) {
    auto* painted = new framework::DecoratedBox(child, parent);
    painted->setDecoration(decoration);
    painted->setPadding(padding);
    return painted;
}

namespace {

QWidget* line(QBoxLayout::Direction direction, std::initializer_list<QWidget*> children, int spacing,
              QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QBoxLayout(direction, holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children) {
        if (child == nullptr) {
            layout->addStretch(1);
        } else {
            layout->addWidget(child);
        }
    }
    return holder;
}

}  // namespace

QWidget* row(std::initializer_list<QWidget*> children, int spacing, QWidget* parent) {
    return line(QBoxLayout::LeftToRight, children, spacing, parent);
}

QWidget* column(std::initializer_list<QWidget*> children, int spacing, QWidget* parent) {
    return line(QBoxLayout::TopToBottom, children, spacing, parent);
}

namespace palette {
QColor success() { return QColor(0x43, 0xA0, 0x47); }
QColor successStrong() { return QColor(0x38, 0x8E, 0x3C); }
QColor successDot() { return QColor(0x4C, 0xAF, 0x50); }
QColor proposal() { return QColor(0xF5, 0x7C, 0x00); }
QColor proposalText() { return QColor(0xEF, 0x6C, 0x00); }
QColor fileWrite() { return QColor(0xFB, 0x8C, 0x00); }
QColor skill() { return QColor(0xAB, 0x47, 0xBC); }
QColor task() { return QColor(0x5C, 0x6B, 0xC0); }
QColor link() { return QColor(0x21, 0x96, 0xF3); }
}  // namespace palette

Clickable::Clickable(QWidget* content, std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), onClick_(std::move(onClick)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    setCursor(Qt::PointingHandCursor);
}

void Clickable::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick_) {
        onClick_();
    }
}

framework::DecoratedBox* cardFrame(QWidget* content, QWidget* parent) {
    framework::BoxDecoration frame;
    frame.fill = scheme().surface;
    frame.border = framework::BoxBorder::uniform(withAlpha(scheme().outlineVariant, 0.7), 1);
    frame.radii = {4, 14, 14, 14};
    return box(content, frame, framework::EdgeInsets::all(12), parent);
}

QWidget* gap(int height) {
    auto* spacer = new QWidget;
    spacer->setFixedHeight(height);
    return spacer;
}

QWidget* chip(const QString& label, const QColor& color, qreal fillAlpha, bool outlined, qreal textSize) {
    framework::BoxDecoration decoration;
    decoration.fill = withAlpha(color, fillAlpha);
    decoration.radii = framework::CornerRadii::all(10);
    if (outlined) {
        decoration.border = framework::BoxBorder::uniform(withAlpha(color, 0.4), 1);
    }
    auto* chipBox = box(text(label, {.size = textSize, .color = color, .weight = 500, .wrap = false}), decoration,
                        framework::EdgeInsets::symmetric(8, 2));
    chipBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chipBox;
}

QWidget* iconButton(const QString& materialName, const QColor& color, const QString& tooltip, qreal size,
                    std::function<void()> onPress, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(materialName);
    button->setAutoRaise(true);
    button->setIcon(framework::svgIcon(framework::materialIconPath(materialName), color));
    button->setIconSize(QSize(int(size), int(size)));
    button->setToolTip(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &QToolButton::clicked, button, [onPress = std::move(onPress)] {
        if (onPress) {
            onPress();
        }
    });
    return button;
}

}  // namespace qd::tessary::kit
