#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qd::tessary {

// Reading text files for the tools: whole files up to a size cap, strict UTF-8.
namespace text_file {

// Files larger than this are not read whole by the tools.
constexpr qint64 maxReadBytes = 64LL * 1024 * 1024;

bool isValidUtf8(const char* data, qsizetype size);

// The file's bytes, or none with `error` set (missing, unreadable, larger than `maxBytes`).
std::optional<QByteArray> readBytes(const QString& path, qint64 maxBytes, QString* error);
// The file decoded as UTF-8; none with `error` set when it cannot be read or is not valid UTF-8.
std::optional<QString> readUtf8(const QString& path, qint64 maxBytes, QString* error);

}  // namespace text_file

}  // namespace qd::tessary
