#include "widgets/markdown/code_field.h"

#include "framework/ui/widgets/icons/app_icons.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace qd::widgets {

namespace {

constexpr qreal kRadius = 18;
constexpr qreal kBodyPadding = 18;
constexpr qreal kIconSize = 15;
constexpr int kCopiedMs = 2000;

QFont buttonFont(const MdTextStyle& label) {
    MdTextStyle s = label;
    s.fontWeight = 400;
    return s.font();
}

qreal lineHeight(const MdTextStyle& style) {
    const QFontMetricsF fm(style.font());
    return std::max(fm.height(), style.fontSize.value_or(14) * style.height.value_or(1.0));
}

}  // namespace

CodeField::CodeField(QString language, QString code, Colors colors, MdTextStyle labelStyle,
                     MdTextStyle codeStyle, framework::Clock& clock)
    : language_(std::move(language)),
      code_(std::move(code)),
      colors_(colors),
      labelStyle_(std::move(labelStyle)),
      codeStyle_(std::move(codeStyle)),
      clock_(clock) {}

CodeField::~CodeField() = default;

QString CodeField::buttonLabel() const {
    return copied_ ? QStringLiteral("Copied!") : QStringLiteral("Copy");
}

qreal CodeField::headerHeight() const {
    return lineHeight(labelStyle_) + 20;
}

qreal CodeField::contentWidth() const {
    const QFontMetricsF fm(codeStyle_.font());
    qreal widest = 0;
    for (const QString& line : code_.split(QLatin1Char('\n'))) {
        widest = std::max(widest, fm.horizontalAdvance(line));
    }
    return widest;
}

QSizeF CodeField::size(qreal availableWidth) {
    width_ = std::max<qreal>(availableWidth, 120);
    const qsizetype lines = code_.count(QLatin1Char('\n')) + 1;
    return {width_, headerHeight() + kBodyPadding * 2 + lines * lineHeight(codeStyle_)};
}

QRectF CodeField::copyButtonRect() const {
    const QFontMetricsF fm(buttonFont(labelStyle_));
    // Sized for the wider label so the button does not jump when it changes.
    const qreal w = 12 + kIconSize + 8 + fm.horizontalAdvance(QStringLiteral("Copied!")) + 16;
    return QRectF(width_ - w, 0, w, headerHeight());
}

bool CodeField::clickableAt(QPointF at) const {
    return copyButtonRect().contains(at);
}

bool CodeField::press(QPointF at) {
    if (!copyButtonRect().contains(at)) {
        return false;
    }
    copy();
    return true;
}

void CodeField::copy() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return;  // nothing to write to: the button keeps reading "Copy"
    }
    clipboard->setText(code_);
    copied_ = true;
    notify(false);
    // Each press starts its own wait; the label returns when the earliest ends.
    waits_.push_back(clock_.callAfter(kCopiedMs, &lifetime_, [this] {
        copied_ = false;
        notify(false);
    }));
}

bool CodeField::scrollBy(qreal dx) {
    const qreal max = std::max<qreal>(0, contentWidth() - (width_ - 2 * kBodyPadding));
    const qreal next = std::clamp(scroll_ + dx, qreal(0), max);
    if (next == scroll_) {
        return false;
    }
    scroll_ = next;
    notify(false);
    return true;
}

void CodeField::paint(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, kRadius, kRadius);
    painter.fillPath(outline, colors_.background);

    // Header: top corners rounded, bottom square.
    const qreal hh = headerHeight();
    painter.save();
    painter.setClipPath(outline);
    painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), hh), colors_.header);
    painter.restore();
    painter.setPen(QPen(colors_.border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);

    painter.setFont(labelStyle_.font());
    painter.setPen(labelStyle_.color);
    const QString label = language_.isEmpty() ? QStringLiteral("code") : language_;
    painter.drawText(QRectF(rect.left() + 16, rect.top() + 10, rect.width() / 2, hh - 20),
                     Qt::AlignLeft | Qt::AlignVCenter, label);

    const QRectF button = copyButtonRect().translated(rect.topLeft());
    const QRectF icon(button.left() + 12, button.center().y() - kIconSize / 2, kIconSize, kIconSize);
    painter.drawPixmap(
        icon.topLeft(),
        framework::appIconPixmap(copied_ ? framework::AppIcon::check : framework::AppIcon::copy,
                                 kIconSize, colors_.copyButton, painter.device()->devicePixelRatioF()));
    painter.setFont(buttonFont(labelStyle_));
    painter.setPen(colors_.copyButton);
    painter.drawText(QRectF(icon.right() + 8, button.top(), button.width(), button.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, buttonLabel());

    // Body: lines break only where the code breaks; the view scrolls sideways.
    const QRectF body(rect.left() + kBodyPadding, rect.top() + hh + kBodyPadding,
                      rect.width() - 2 * kBodyPadding, rect.height() - hh - 2 * kBodyPadding);
    painter.setClipRect(body.adjusted(0, -kBodyPadding / 2, 0, kBodyPadding / 2));
    painter.setFont(codeStyle_.font());
    painter.setPen(codeStyle_.color);
    const qreal lh = lineHeight(codeStyle_);
    const QFontMetricsF fm(codeStyle_.font());
    qreal y = body.top() + (lh - fm.height()) / 2 + fm.ascent();
    for (const QString& line : code_.split(QLatin1Char('\n'))) {
        painter.drawText(QPointF(body.left() - scroll_, y), line);
        y += lh;
    }
    painter.restore();
}

}  // namespace qd::widgets
