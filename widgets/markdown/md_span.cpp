#include "widgets/markdown/md_span.h"

#include <QStringList>

namespace qd::widgets {

namespace {

QString colorName(const QColor& c) {
    return c.name(QColor::HexArgb);
}

QString quoted(QString text) {
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// What `style` changes against `parent`, as short marks.
QString styleMarks(const MdTextStyle& parent, const MdTextStyle& style) {
    QStringList marks;
    if (style.fontSize && style.fontSize != parent.fontSize) {
        marks << QStringLiteral("px%1").arg(*style.fontSize);
    }
    if (style.fontWeight && style.fontWeight != parent.fontWeight) {
        marks << QStringLiteral("w%1").arg(*style.fontWeight);
    }
    if (style.italic.value_or(false) != parent.italic.value_or(false)) {
        marks << (style.italic.value_or(false) ? QStringLiteral("i") : QStringLiteral("upright"));
    }
    if (style.underline && !parent.underline) {
        marks << QStringLiteral("u");
    }
    if (style.lineThrough && !parent.lineThrough) {
        marks << QStringLiteral("s");
    }
    if (style.background.isValid() && style.background != parent.background) {
        marks << QStringLiteral("bg") + colorName(style.background);
    }
    if (style.color.isValid() && style.color != parent.color) {
        marks << colorName(style.color);
    }
    if (!style.fontFamily.isEmpty() && style.fontFamily != parent.fontFamily) {
        marks << QStringLiteral("f:") + style.fontFamily;
    }
    if (style.height && style.height != parent.height) {
        marks << QStringLiteral("h%1").arg(*style.height);
    }
    return marks.join(QLatin1Char(' '));
}

QString alignName(ColumnAlign a) {
    switch (a) {
        case ColumnAlign::Left:
            return QStringLiteral("L");
        case ColumnAlign::Right:
            return QStringLiteral("R");
        case ColumnAlign::Center:
            return QStringLiteral("C");
    }
    return {};
}

QString dumpBlock(const MdBlock& b, const MdTextStyle& parent) {
    using K = MdBlock::Kind;
    QString head;
    QString inner = dumpSpans(b.body, parent);
    switch (b.kind) {
        case K::Heading:
            head = QStringLiteral("h%1").arg(b.level);
            if (b.level == 1) {
                inner += QStringLiteral(" <hr>");
            }
            break;
        case K::Rule:
            head = QStringLiteral("hr");
            break;
        case K::Bullet:
            head = QStringLiteral("li");
            break;
        case K::Numbered:
            head = QStringLiteral("ol ") + b.label;
            break;
        case K::CheckBox:
            head = b.flag ? QStringLiteral("cb x") : QStringLiteral("cb _");
            break;
        case K::Radio:
            head = b.flag ? QStringLiteral("rb x") : QStringLiteral("rb _");
            break;
        case K::Indent:
            head = QStringLiteral("indent");
            break;
        case K::Code:
            head = QStringLiteral("code ") + quoted(b.label) +
                   (b.flag ? QStringLiteral(" closed ") : QStringLiteral(" open ")) + quoted(b.text);
            break;
        case K::Mermaid:
            head = QStringLiteral("mermaid ") + quoted(b.text);
            break;
        case K::Formula:
            head = (b.flag ? QStringLiteral("tex ") : QStringLiteral("texblock ")) + quoted(b.text);
            break;
        case K::Table: {
            QStringList aligns;
            for (ColumnAlign a : b.aligns) {
                aligns << alignName(a);
            }
            QStringList rows;
            for (qsizetype r = 0; r < b.rows.size(); ++r) {
                QStringList cells;
                for (const auto& cell : b.rows[r]) {
                    cells << (cell ? dumpSpans(*cell, parent) : QStringLiteral("_"));
                }
                const QString tint = b.rowColors.value(r).isValid() ? QStringLiteral("*") : QString();
                rows << tint + cells.join(QStringLiteral(" | "));
            }
            head = QStringLiteral("table ") + aligns.join(QString()) + QStringLiteral(" ") +
                   rows.join(QStringLiteral(" / "));
            break;
        }
        case K::Quote:
            head = QStringLiteral("quote");
            break;
        case K::Callout:
            head = QStringLiteral("callout ") + b.label;
            break;
        case K::Link:
            head = (b.flag ? QStringLiteral("customlink ") : QStringLiteral("link ")) + quoted(b.text);
            break;
        case K::Image:
            head = QStringLiteral("img ") + quoted(b.text);
            if (b.width || b.height) {
                head += QStringLiteral(" %1x%2").arg(b.width ? QString::number(*b.width) : QString(),
                                                     b.height ? QString::number(*b.height) : QString());
            }
            break;
        case K::Badge:
            head = QStringLiteral("badge ") + b.label;
            break;
    }
    if (b.inset > 0) {
        head = QStringLiteral("+%1 ").arg(b.inset) + head;
    }
    return QLatin1Char('<') + head + (inner.isEmpty() ? QString() : QLatin1Char(' ') + inner) +
           QLatin1Char('>');
}

}  // namespace

QString dumpSpans(const QList<Span>& spans, const MdTextStyle& parent) {
    QStringList parts;
    for (const Span& s : spans) {
        if (s.view) {
            parts << dumpBlock(*s.view, parent);
            continue;
        }
        const MdTextStyle effective = s.style ? parent.merge(*s.style) : parent;
        const QString marks = s.style ? styleMarks(parent, effective) : QString();
        QString body;
        if (s.text) {
            body = quoted(*s.text);
        }
        if (!s.children.isEmpty()) {
            const QString kids = dumpSpans(s.children, effective);
            body += (body.isEmpty() ? QString() : QStringLiteral(" ")) + kids;
        }
        if (body.isEmpty() && marks.isEmpty()) {
            continue;  // an empty run shows nothing
        }
        parts << (marks.isEmpty()
                      ? body
                      : QLatin1Char('[') + marks + QStringLiteral("](") + body + QLatin1Char(')'));
    }
    return parts.join(QLatin1Char(' '));
}

QString plainText(const QList<Span>& spans) {
    QString out;
    for (const Span& s : spans) {
        if (s.view) {
            const MdBlock& b = *s.view;
            switch (b.kind) {
                case MdBlock::Kind::Code:
                case MdBlock::Kind::Mermaid:
                case MdBlock::Kind::Formula:
                    out += b.text;
                    break;
                case MdBlock::Kind::Badge:
                    out += QLatin1Char('[') + b.label + QLatin1Char(']');
                    break;
                case MdBlock::Kind::Numbered:
                    out += b.label + QLatin1Char(' ') + plainText(b.body);
                    break;
                case MdBlock::Kind::Table:
                    for (const auto& row : b.rows) {
                        QStringList cells;
                        for (const auto& cell : row) {
                            cells << (cell ? plainText(*cell) : QString());
                        }
                        out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
                    }
                    break;
                default:
                    out += plainText(b.body);
            }
            continue;
        }
        if (s.text) {
            out += *s.text;
        }
        out += plainText(s.children);
    }
    return out;
}

}  // namespace qd::widgets
