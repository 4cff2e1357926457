#pragma once

#include "framework/core/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Cell readings shared by the praxis validator and compiler.
namespace qd::tessary {

// An optional "-" and decimal digits, within 64 bits; nothing else (no spaces, no "+").
std::optional<qint64> parsePraxisInteger(const QString& text);

// "sha256:" + lower-case hex SHA-256 of the UTF-8 content after "\r\n", then every other "\r",
// became "\n".
QString praxisContentHash(const QString& content);

// A JSON value's text form: a string is its own text, other values their compact JSON.
QString praxisJsonText(const framework::Json& value);

// The canonical text of a JSON cell: keys sorted by UTF-16 code unit at every depth, compact.
// Fails with framework::JsonError when the cell is no JSON.
QByteArray praxisCanonicalJson(const QString& cell);

}  // namespace qd::tessary
