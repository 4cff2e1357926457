#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace qd::framework {

TextLabel::TextLabel(const QString& text, const TextStyle& style, QWidget* parent)
    : QWidget(parent), text_(text), style_(style) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TextLabel::setText(const QString& text) {
    if (text_ == text) {
        return;
    }
    text_ = text;
    refresh();
}

void TextLabel::setStyle(const TextStyle& style) {
    style_ = style;
    refresh();
}

void TextLabel::setMaxLines(int lines) {
    maxLines_ = std::max(0, lines);
    refresh();
}

void TextLabel::setElide(bool elide) {
    elide_ = elide;
    update();
}

void TextLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

QFont TextLabel::font() const { return style_.applyTo(QWidget::font()); }

void TextLabel::refresh() {
    updateGeometry();
    update();
}

void TextLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        refresh();
    }
    QWidget::changeEvent(event);
}

QStringList TextLabel::shownLines(int width) const {
    QStringList lines;
    if (text_.isEmpty()) {
        return lines;
    }
    const QFont f = font();
    const QFontMetricsF metrics(f);
    const qreal available = std::max(1, width);
    QString text = text_;
    text.replace(QChar::LineFeed, QChar::LineSeparator);
    QTextLayout layout(text, f);
    QTextOption option;
    option.setWrapMode(maxLines_ == 1 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(available);
        if (maxLines_ > 0 && lines.size() == maxLines_ - 1) {
            // The last allowed line takes the rest of the text, elided to the width.
            const QString rest = text.mid(line.textStart()).section(QChar::LineSeparator, 0, 0);
            lines << (elide_ ? metrics.elidedText(rest, Qt::ElideRight, available) : rest);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
    }
    layout.endLayout();
    return lines;
}

int TextLabel::heightForWidth(int width) const {
    const QFontMetricsF metrics(font());
    if (maxLines_ == 1) {
        return int(std::ceil(metrics.height()));
    }
    const qsizetype count = std::max<qsizetype>(1, shownLines(width).size());
    return int(std::ceil(metrics.height() * count));
}

QSize TextLabel::sizeHint() const {
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    for (const QString& line : text_.split(QChar::LineFeed)) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const int w = int(std::ceil(widest)) + 1;
    return {w, heightForWidth(w)};
}

QSize TextLabel::minimumSizeHint() const {
    const QFontMetricsF metrics(font());
    if (maxLines_ == 1 && elide_) {
        return {int(std::ceil(metrics.horizontalAdvance(QStringLiteral("…")))), int(std::ceil(metrics.height()))};
    }
    return {0, int(std::ceil(metrics.height()))};
}

void TextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    // A style without a colour takes the surrounding text colour, so it follows the theme.
    painter.setPen(style_.color.isValid() ? inkColor(style_.color) : palette().color(QPalette::WindowText));
    const QStringList lines = shownLines(width());
    const QFontMetricsF metrics(font());
    const qreal total = metrics.height() * lines.size();
    qreal y = 0;
    if (alignment_ & Qt::AlignVCenter) {
        y = (height() - total) / 2;
    } else if (alignment_ & Qt::AlignBottom) {
        y = height() - total;
    }
    for (const QString& line : lines) {
        const QRectF lineRect(0, y, width(), metrics.height());
        painter.drawText(lineRect, int(alignment_ & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine,
                         line);
        y += metrics.height();
    }
}

}  // namespace qd::framework
