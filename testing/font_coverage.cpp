#include "testing/font_coverage.h"

#include <QAbstractButton>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTextDocumentFragment>

#include <vector>

namespace qd::test {

namespace {

// Spacing and format marks draw nothing, so no font needs them.
bool drawsNothing(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return QChar::isSpace(c) || category == QChar::Other_Control || category == QChar::Other_Format;
}

QString shownText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        return rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    return {};
}

}  // namespace

QStringList packagedFontFamilies() {
    return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC"),
            QStringLiteral("Noto Sans Mono CJK SC")};
}

QStringList textsWithoutGlyphs(const QWidget* root) {
    QStringList problems;
    std::vector<QFontMetrics> fonts;
    for (const QString& family : packagedFontFamilies()) {
        QFont font(family);
        // Without merging the metrics answer for this family alone, not for the fallback fonts a
        // machine happens to have.
        font.setStyleStrategy(QFont::NoFontMerging);
        if (QFontInfo(font).family() != family) {
            problems << QStringLiteral("font family not installed: ") + family;
            continue;
        }
        fonts.emplace_back(font);
    }
    if (fonts.empty()) {
        return problems;
    }
    QList<const QWidget*> widgets = root->findChildren<const QWidget*>();
    widgets.prepend(root);
    for (const QWidget* widget : widgets) {
        const QString text = shownText(widget);
        QStringList missing;
        for (const char32_t c : text.toUcs4()) {
            if (drawsNothing(c)) {
                continue;
            }
            bool covered = false;
            for (const QFontMetrics& metrics : fonts) {
                covered = covered || metrics.inFontUcs4(c);
            }
            if (!covered) {
                missing << QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0')).toUpper();
            }
        }
        if (!missing.isEmpty()) {
            const QString who = widget->objectName().isEmpty()
                                    ? QString::fromLatin1(widget->metaObject()->className())
                                    : widget->objectName();
            problems << QStringLiteral("%1 \"%2\": %3").arg(who, text, missing.join(QLatin1Char(' ')));
        }
    }
    return problems;
}

}  // namespace qd::test
