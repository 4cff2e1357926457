#include "tessary/core/office/office_content.h"

namespace qd::tessary {

std::optional<double> XlsxCell::toDouble() const {
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

XlsxCellType XlsxCell::typeFromString(const std::optional<QString>& t) {
    if (!t) {
        return XlsxCellType::empty;
    }
    const QString lower = t->toLower();
    if (lower == u"s" || lower == u"str" || lower == u"inlinestr") {
        return XlsxCellType::string;
    }
    if (lower == u"n") {
        return XlsxCellType::number;
    }
    if (lower == u"b") {
        return XlsxCellType::boolean;
    }
    if (lower == u"d") {
        return XlsxCellType::date;
    }
    if (lower == u"e") {
        return XlsxCellType::error;
    }
    return XlsxCellType::empty;
}

QString XlsxSheet::toPlainText() const {
    qsizetype length = 0;
    for (const auto& row : rows) {
        length += row.size() + 1;
        for (const std::optional<XlsxCell>& cell : row) {
            length += cell ? cell->value.size() : 0;
        }
    }
    QString text;
    text.reserve(length);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (r > 0) {
            text += u'\n';
        }
        const auto& row = rows[r];
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0) {
                text += u'\t';
            }
            if (row[c]) {
                text += row[c]->value;
            }
        }
    }
    return text;
}

QString PptxSlide::toPlainText() const {
    QString text;
    for (qsizetype i = 0; i < shapes.size(); ++i) {
        if (i > 0) {
            text += u'\n';
        }
        text += shapes[i].text;
    }
    if (notes && !notes->isEmpty()) {
        text += QStringLiteral("\n\n[Notes: ") + *notes + u']';
    }
    return text;
}

}  // namespace qd::tessary
