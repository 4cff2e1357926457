#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <optional>

class QDebug;

namespace qd::models {

// One row of a user-import sheet, sent to the backend to create an account. `pwd` is the
// account's initial password: it goes to the backend and nowhere else (the debug form leaves it
// out, and results carry no password).
struct ImportUserParams {
    QString phone;
    QString pwd;
    std::optional<QString> nickName;
    std::optional<qint64> age;
    int gender = 0;  // 0 not given, 1 male, 2 female
    std::optional<QString> workUnit;
    qint64 userType = 1;
    QString channel = QStringLiteral("default");
    std::optional<QString> unionId;  // staff number

    static const framework::RecordSchema<ImportUserParams>& schema();

    // From one sheet row: column title → cell (texts or numbers).
    static ImportUserParams fromExcelRow(const QVariantMap& row);
    // Null when the row may be imported, else the reason of the first failed check.
    std::optional<QString> validate() const;
    // 1 for "1", "男", "male"; 2 for "2", "女", "female" (any case); 0 for anything else.
    static int parseGender(const std::optional<QString>& text);
};

QDebug operator<<(QDebug debug, const ImportUserParams& params);

// The outcome of importing one row, listed by the import dialog and, for failed rows, written to
// the failed-rows file.
struct ImportUserResult {
    qint64 index = 0;  // sheet row, the first data row being 1
    std::optional<QString> phone;
    std::optional<QString> nickName;
    std::optional<QString> unionId;
    QString status;  // "success" or "failed"
    std::optional<qint64> userId;
    std::optional<QString> message;

    static const framework::RecordSchema<ImportUserResult>& schema();

    static ImportUserResult success(qint64 index, const std::optional<QString>& nickName,
                                    const std::optional<QString>& phone, const std::optional<QString>& unionId,
                                    qint64 userId);
    static ImportUserResult failed(qint64 index, const QString& message, const std::optional<QString>& nickName,
                                   const std::optional<QString>& phone, const std::optional<QString>& unionId);
};

}  // namespace qd::models
