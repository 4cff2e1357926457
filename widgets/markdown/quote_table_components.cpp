#include "widgets/markdown/markdown_components.h"

#include <QStringList>

#include <algorithm>

namespace qd::widgets {

namespace {

constexpr auto kLineFlags =
    QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption;

// One quoted line without its marker: leading white space, the ">" and one space after it.
QString stripQuoteMarker(const QString& line) {
    // Marked: spaces, then ">".
    qsizetype spaces = 0;
    while (spaces < line.size() && line[spaces] == QLatin1Char(' ')) {
        ++spaces;
    }
    if (spaces >= line.size() || line[spaces] != QLatin1Char('>')) {
        return line;
    }
    QString s = line;
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace()) {
        ++i;
    }
    s = s.mid(i + 1);
    if (s.startsWith(QLatin1Char(' '))) {
        s = s.mid(1);
    }
    return s;
}

struct CalloutKind {
    const char* label;
    QColor GptMarkdownThemeData::*accent;
};

CalloutKind calloutKind(const QString& kind) {
    const QString k = kind.toUpper();
    if (k == QLatin1String("TIP")) {
        return {"TIP", &GptMarkdownThemeData::tipColor};
    }
    if (k == QLatin1String("WARNING")) {
        return {"WARNING", &GptMarkdownThemeData::warningColor};
    }
    if (k == QLatin1String("IMPORTANT")) {
        return {"IMPORTANT", &GptMarkdownThemeData::importantColor};
    }
    return {"NOTE", &GptMarkdownThemeData::noteColor};
}

}  // namespace

BlockQuote::BlockQuote()
    : InlineMd(QStringLiteral(R"((?:(?:^)\ *>[^\n]+)(?:(?:\n)\ *>[^\n]+)*)"), kLineFlags) {
    setRequired({QStringLiteral(">")});
    // The expression opens with "^" and has no alternative outside its groups.
    setStartsLines(true);
}

Span BlockQuote::span(const MdContext& context, const QString& text, const GptMarkdownConfig& config) const {
    const QStringList lines = scanExp().match(text, 0).captured(text, 0).split(QLatin1Char('\n'));
    QString first = lines.value(0);
    while (!first.isEmpty() && first.front().isSpace()) {
        first.remove(0, 1);
    }
    static const MdRegex callout(QStringLiteral(R"(^>\s*\[!(NOTE|TIP|WARNING|IMPORTANT)\]\s*(.*)$)"), {});
    const MdRegex::Match m = callout.match(first, 0);
    const GptMarkdownThemeData& theme = *context.theme;
    QString buffer;
    auto b = std::make_shared<MdBlock>(m.hasMatch() ? MdBlock::Kind::Callout : MdBlock::Kind::Quote);
    if (!m.hasMatch()) {
        for (const QString& line : lines) {
            buffer += stripQuoteMarker(line) + QLatin1Char('\n');
        }
        b->body =
            MarkdownComponent::generate(context, buffer.trimmed(), config.copyWith(theme.quoteStyle), true);
        b->color = theme.quoteBarColor;
        b->color2 = theme.quoteBorderColor;
        b->color3 = theme.quoteBackgroundColor;
        b->thickness = 3;
        return Span::embed(b, SpanAlign::Bottom);
    }
    const QString title = m.captured(first, 2);
    if (!title.isEmpty()) {
        buffer += title + QLatin1Char('\n');
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        buffer += stripQuoteMarker(lines[i]) + QLatin1Char('\n');
    }
    const CalloutKind kind = calloutKind(m.captured(first, 1));
    b->label = QString::fromLatin1(kind.label);
    b->color = theme.*(kind.accent);
    b->color2 = theme.calloutBorderColor;
    b->color3 = theme.calloutBackgroundColor;
    b->body = MarkdownComponent::generate(context, buffer.trimmed(), config.copyWith(theme.bodyStyle), true);
    return Span::embed(b, SpanAlign::Middle);
}

TableMd::TableMd()
    : BlockMd(QStringLiteral(
          R"((((\|[^\n\|]+\|)((([^\n\|]+\|)+)?)\ *)(\n\ *(((\|[^\n\|]+\|)(([^\n\|]+\|)+)?))\ *)+)$)")) {
    setRequired({QStringLiteral("|")});
}

std::shared_ptr<MdBlock> TableMd::build(const MdContext& context, const QString& text,
                                        const GptMarkdownConfig& config) const {
    // Views into the text, cut by hand: a growing table is built again on every chunk.
    QList<QList<QStringView>> lines;
    QList<QStringView> lineTexts;
    const QStringView all(text);
    for (qsizetype from = 0; from <= all.size();) {
        qsizetype end = all.indexOf(u'\n', from);
        if (end < 0) {
            end = all.size();
        }
        const QStringView line = all.mid(from, end - from).trimmed();
        QList<QStringView> cells;
        for (qsizetype at = 0; at <= line.size();) {
            qsizetype bar = line.indexOf(u'|', at);
            if (bar < 0) {
                bar = line.size();
            }
            if (bar > at) {
                cells << line.mid(at, bar - at);
            }
            at = bar + 1;
        }
        lines << cells;
        lineTexts << line;
        from = end + 1;
    }
    const bool header = lines.size() > 1;
    qsizetype columns = 0;
    for (const QList<QStringView>& cells : lines) {
        columns = std::max(columns, cells.size());
    }
    auto b = std::make_shared<MdBlock>(MdBlock::Kind::Table);
    const GptMarkdownThemeData& theme = *context.theme;
    b->color = theme.tableBackgroundColor;
    b->color2 = theme.tableBorderColor;
    b->color4 = theme.tableGridColor;
    if (columns == 0) {
        return b;
    }
    for (qsizetype i = 0; i < columns; ++i) {
        ColumnAlign align = ColumnAlign::Left;
        if (header) {
            const QStringView a = lines[1].value(i).trimmed();
            if (a.startsWith(QLatin1Char(':')) && a.endsWith(QLatin1Char(':'))) {
                align = ColumnAlign::Center;
            } else if (a.endsWith(QLatin1Char(':'))) {
                align = ColumnAlign::Right;
            }
        }
        b->aligns << align;
    }
    // The alignment row's cells: ":?--+:?".
    const auto isSeparator = [](QStringView cell) {
        if (cell.startsWith(QLatin1Char(':'))) {
            cell = cell.mid(1);
        }
        if (cell.endsWith(QLatin1Char(':'))) {
            cell.chop(1);
        }
        return cell.size() >= 2 && std::all_of(cell.begin(), cell.end(), [](QChar c) { return c == QLatin1Char('-'); });
    };
    const GptMarkdownConfig headerConfig = config.copyWith(theme.labelStyle);
    const GptMarkdownConfig cellConfig = config.copyWith(theme.tableCellStyle);
    const QString columnCount = context.memo ? QString::number(columns) : QString();
    for (qsizetype r = 0; r < lines.size(); ++r) {
        if (header && r == 1) {
            continue;
        }
        const bool isHeader = header && r == 0;
        b->rowColors << (isHeader ? theme.tableHeaderColor : (r % 2 == 0 ? theme.tableStripeColor : QColor()));
        // A table that grows while streamed keeps its finished rows from the last render.
        QString key;
        if (context.memo) {
            // Made in one piece: a growing table looks up every row on every chunk.
            key.reserve(columnCount.size() + 1 + lineTexts[r].size());
            key.append(columnCount).append(isHeader ? u'h' : u'b').append(lineTexts[r]);
            if (const GenerateMemo::TableRow* known = context.memo->findRow(key)) {
                b->rows << *known;
                continue;
            }
        }
        GenerateMemo::TableRow row;
        for (qsizetype i = 0; i < columns; ++i) {
            const QStringView cell = lines[r].value(i).trimmed();
            if (cell.isEmpty() || isSeparator(cell)) {
                row << std::nullopt;
            } else {
                row << MarkdownComponent::generate(context, cell.toString(), isHeader ? headerConfig : cellConfig,
                                                   false);
            }
        }
        if (context.memo) {
            context.memo->insertRow(key, row);
        }
        b->rows << row;
    }
    return b;
}

}  // namespace qd::widgets
