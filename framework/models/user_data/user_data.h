#pragma once

#include "framework/core/json.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qd::framework {

// Base of every kind of a research subject's data. Kinds are derived structs with their own
// field lists; mixed lists hold them as `UserDataPtr` and `UserDataFactory` picks the kind of
// each object from its "tableName". The member defaults are those of the generic row; a kind
// that reads other defaults sets them in its constructor.
struct UserData {
    virtual ~UserData() = default;

    qint64 id = 0;
    QString text;  // shown in lists
    qint64 createTime = 0;
    std::optional<int> type;
    QString title;
    QString tableName = QStringLiteral("unknown");
    qint64 dateTime = 0;
    QString recordTime;
    qint64 chatId = 0;
    qint64 jsonId = 0;  // the content item the record belongs to
    int flowType = 0;
    QString img;
    // Only the clinical kinds read it; no framework kind reads or writes it.
    qint64 authorId = -1;
    qint64 userId = -1;
    qint64 twinId = -1;
    std::optional<qint64> startTime;
    std::optional<qint64> endTime;

    // The record's `title`.
    virtual QString label() const;
    virtual QColor color() const;
    // "未知" without a `type`, else "表单".
    virtual QString typeName() const;
    // The number of the record table the kind stands for; none for kinds that stand for no
    // single table.
    virtual std::optional<int> tableDataType() const;
    // The kind's own writer.
    virtual Json toJson() const = 0;

protected:
    UserData() = default;
    UserData(const UserData&) = default;
    UserData(UserData&&) = default;
    UserData& operator=(const UserData&) = default;
    UserData& operator=(UserData&&) = default;
};

using UserDataPtr = std::shared_ptr<const UserData>;

}  // namespace qd::framework
