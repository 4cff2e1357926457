#include "framework/data/local/local_res_provider.h"

namespace qd::framework {

LocalResProvider::LocalResProvider()
    : LocalSqliteStore(QStringLiteral("res_v1.db"),
                       "CREATE TABLE IF NOT EXISTS res_v1 ("
                       "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "objectId INTEGER NOT NULL, "
                       "dataId INTEGER NOT NULL, "
                       "path TEXT NOT NULL, "
                       "title TEXT NOT NULL, "
                       "content TEXT NOT NULL, "
                       "type INTEGER NOT NULL, "
                       "stat INTEGER NOT NULL, "
                       "size INTEGER NOT NULL, "
                       "date INTEGER NOT NULL, "
                       "status INTEGER NOT NULL)") {}

QCoro::Task<> LocalResProvider::open() {
    co_await openStore();
}

void LocalResProvider::insertItem(LocalRes& record) {
    std::optional<QString> title = record.title;
    if (title && title->isEmpty()) {
        title = QString::fromUtf8(kDefaultTitle);
    }
    database().execute(
        "INSERT INTO res_v1 (objectId, dataId, path, title, content, type, stat, size, date, status) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        record.objectId, record.dataId, record.path, title, record.content, record.type, record.stat,
        record.size, record.date, record.status);
    // The caller's record changes only once the row is stored.
    record.title = std::move(title);
}

QList<LocalRes> LocalResProvider::listAll() {
    QList<LocalRes> items;
    for (const auto& row : database().query("SELECT * FROM res_v1 ORDER BY date DESC, id DESC")) {
        items.append(LocalRes::fromRow(row));
    }
    return items;
}

void LocalResProvider::updateStatusByDate(qint64 date, qint64 objectId, int status) {
    database().execute("UPDATE res_v1 SET status = ? WHERE objectId = ? AND date = ?", status, objectId,
                       date);
}

void LocalResProvider::updateStatusByDataId(qint64 dataId, qint64 objectId, int status) {
    database().execute("UPDATE res_v1 SET status = ? WHERE objectId = ? AND dataId = ?", status, objectId,
                       dataId);
}

}  // namespace qd::framework
