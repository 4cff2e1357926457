#include "framework/ui/form/text_input_formatter.h"

namespace qd::framework {

TextInputFormatter lengthLimitingFormatter(int maxLength) {
    return [maxLength](const QString& oldText, const QString& newText) {
        if (maxLength < 0 || newText.size() <= maxLength) {
            return newText;
        }
        return oldText.size() <= maxLength ? oldText : newText.left(maxLength);
    };
}

TextInputFormatter allowCharactersFormatter(const QRegularExpression& allowed) {
    return [allowed](const QString&, const QString& newText) {
        QString kept;
        kept.reserve(newText.size());
        for (const QChar c : newText) {
            if (allowed.match(QString(c)).hasMatch()) {
                kept.append(c);
            }
        }
        return kept;
    };
}

QString applyFormatters(const QList<TextInputFormatter>& formatters, const QString& oldText, const QString& newText) {
    QString text = newText;
    for (const TextInputFormatter& f : formatters) {
        text = f(oldText, text);
    }
    return text;
}

}  // namespace qd::framework
