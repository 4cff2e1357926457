#include "framework/storage/sqlite_error.h"

namespace qd::framework {

namespace {

QString composeMessage(int extendedCode, const QString& sqliteMessage, const QString& path,
                       const QString& sqlLine) {
    QString text = QStringLiteral("SQLite error %1 in \"%2\": %3").arg(extendedCode).arg(path, sqliteMessage);
    if (!sqlLine.isEmpty()) {
        text += QStringLiteral(" (SQL: %1)").arg(sqlLine);
    }
    return text;
}

}  // namespace

SqliteError::SqliteError(int extendedCode, const QString& sqliteMessage, const QString& path,
                         const QString& sqlLine)
    : Error(composeMessage(extendedCode, sqliteMessage, path, sqlLine)),
      extendedCode_(extendedCode),
      sqliteMessage_(sqliteMessage),
      path_(path),
      sqlLine_(sqlLine) {}

}  // namespace qd::framework
