#include "tessary/core/tool/tools/html_to_markdown.h"

#include <QRegularExpression>

#include <vector>

namespace qd::tessary {

namespace {

struct Rule {
    QRegularExpression pattern;
    QString replacement;
    // The closing tag every match ends with; matches cannot lie past its last occurrence.
    QString closing;
};

Rule pair(const QString& pattern, const QString& replacement, const QString& closing) {
    return {QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption), replacement, closing};
}

Rule single(const QString& pattern, const QString& replacement) {
    return {QRegularExpression(pattern), replacement, QString()};
}

const std::vector<Rule>& rules() {
    static const std::vector<Rule> table = [] {
        std::vector<Rule> out;
        out.push_back(pair(QStringLiteral("<script[^>]*>.*?</script>"), QString(), QStringLiteral("</script>")));
        out.push_back(pair(QStringLiteral("<style[^>]*>.*?</style>"), QString(), QStringLiteral("</style>")));
        for (int level = 1; level <= 4; ++level) {
            const QString tag = QStringLiteral("h%1").arg(level);
            out.push_back(pair(QStringLiteral("<%1[^>]*>(.*?)</%1>").arg(tag),
                               QString(level, u'#') + QStringLiteral(" \\1\n\n"), QStringLiteral("</%1>").arg(tag)));
        }
        out.push_back(pair(QStringLiteral("<strong[^>]*>(.*?)</strong>"), QStringLiteral("**\\1**"),
                           QStringLiteral("</strong>")));
        out.push_back(pair(QStringLiteral("<b\\b[^>]*>(.*?)</b>"), QStringLiteral("**\\1**"), QStringLiteral("</b>")));
        out.push_back(pair(QStringLiteral("<em[^>]*>(.*?)</em>"), QStringLiteral("*\\1*"), QStringLiteral("</em>")));
        out.push_back(pair(QStringLiteral("<i\\b[^>]*>(.*?)</i>"), QStringLiteral("*\\1*"), QStringLiteral("</i>")));
        out.push_back(pair(QStringLiteral("<code[^>]*>(.*?)</code>"), QStringLiteral("`\\1`"),
                           QStringLiteral("</code>")));
        out.push_back(pair(QStringLiteral("<a[^>]*href=\"([^\"]*)\"[^>]*>(.*?)</a>"), QStringLiteral("[\\2](\\1)"),
                           QStringLiteral("</a>")));
        out.push_back(single(QStringLiteral("<img[^>]*src=\"([^\"]*)\"[^>]*alt=\"([^\"]*)\"[^>]*/?>"),
                             QStringLiteral("![\\2](\\1)")));
        out.push_back(pair(QStringLiteral("<p\\b[^>]*>(.*?)</p>"), QStringLiteral("\\1\n\n"), QStringLiteral("</p>")));
        out.push_back(single(QStringLiteral("<br[^>]*/?>"), QStringLiteral("\n")));
        out.push_back(pair(QStringLiteral("<li[^>]*>(.*?)</li>"), QStringLiteral("- \\1"), QStringLiteral("</li>")));
        out.push_back(pair(QStringLiteral("<ul[^>]*>(.*?)</ul>"), QStringLiteral("\\1 \n"), QStringLiteral("</ul>")));
        out.push_back(pair(QStringLiteral("<ol[^>]*>(.*?)</ol>"), QStringLiteral("\\1 \n"), QStringLiteral("</ol>")));
        out.push_back(single(QStringLiteral("<[^>]+>"), QString()));
        for (Rule& rule : out) {
            rule.pattern.optimize();
        }
        return out;
    }();
    return table;
}

void apply(QString& text, const Rule& rule) {
    if (rule.closing.isEmpty()) {
        text.replace(rule.pattern, rule.replacement);
        return;
    }
    const qsizetype last = text.lastIndexOf(rule.closing);
    if (last < 0) {
        return;
    }
    const qsizetype end = last + rule.closing.size();
    QString head = text.left(end);
    head.replace(rule.pattern, rule.replacement);
    head.append(QStringView(text).mid(end));
    text = std::move(head);
}

}  // namespace

QString htmlToMarkdown(const QString& html) {
    QString text = html;
    for (const Rule& rule : rules()) {
        apply(text, rule);
    }
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    static const QRegularExpression blankRuns(QStringLiteral("\n{3,}"));
    text.replace(blankRuns, QStringLiteral("\n\n"));
    return text.trimmed();
}

}  // namespace qd::tessary
