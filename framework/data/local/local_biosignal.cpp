#include "framework/data/local/local_biosignal.h"

#include "framework/data/local/local_row_fields.h"

#include <QDateTime>

namespace qd::framework {

LocalBiosignal LocalBiosignal::fromRow(const SqliteRow& row) {
    using namespace local_rows;
    LocalBiosignal item;
    item.id = optionalInt64(row, "id");
    item.uuid = optionalText(row, "uuid");
    item.twinId = optionalInt64(row, "twinId");
    item.dataId = optionalInt64(row, "dataId");
    item.code = optionalText(row, "code");
    item.path = optionalText(row, "path");
    item.title = optionalText(row, "title");
    item.merchant = optionalText(row, "merchant");
    item.date = optionalInt64(row, "date");
    item.status = optionalInt(row, "status");
    return item;
}

QString LocalBiosignal::dateStr() const {
    if (!date || *date == 0) {
        return QStringLiteral("/");
    }
    return QDateTime::fromMSecsSinceEpoch(*date).toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

QString LocalBiosignal::sessionName() const {
    if (!path || path->isEmpty()) {
        return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    }
    const QString last = path->section(QLatin1Char('/'), -1);
    const qsizetype dot = last.indexOf(QLatin1Char('.'));
    return dot < 0 ? last : last.left(dot);
}

}  // namespace qd::framework
