#pragma once

#include <QRegularExpression>
#include <QString>

#include <functional>

namespace qd::framework {

// Filters an edit of a text field: given the text before and the text the edit would make,
// returns the text to keep.
using TextInputFormatter = std::function<QString(const QString& oldText, const QString& newText)>;

// Keeps at most `maxLength` UTF-16 code units: an edit that would exceed it keeps the old text,
// or, when the old text was already longer, the new text cut to the limit.
TextInputFormatter lengthLimitingFormatter(int maxLength);
// Keeps only the characters that match `allowed` (a one-character pattern such as "[0-9]").
TextInputFormatter allowCharactersFormatter(const QRegularExpression& allowed);

// Runs `formatters` in order.
QString applyFormatters(const QList<TextInputFormatter>& formatters, const QString& oldText, const QString& newText);

}  // namespace qd::framework
