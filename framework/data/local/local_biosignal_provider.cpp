#include "framework/data/local/local_biosignal_provider.h"

namespace qd::framework {

LocalBiosignalProvider::LocalBiosignalProvider()
    : LocalSqliteStore(QStringLiteral("local_biosignal_v2.db"),
                       "CREATE TABLE IF NOT EXISTS biosignal_v2 ("
                       "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "uuid TEXT NOT NULL, "
                       "twinId INTEGER NOT NULL, "
                       "dataId INTEGER NOT NULL, "
                       "code TEXT NOT NULL, "
                       "path TEXT NOT NULL, "
                       "title TEXT NOT NULL, "
                       "merchant TEXT NOT NULL, "
                       "date INTEGER NOT NULL, "
                       "status INTEGER NOT NULL)") {}

QCoro::Task<> LocalBiosignalProvider::open() {
    co_await openStore();
}

void LocalBiosignalProvider::insert(const QString& uuid, qint64 twinId, qint64 dataId, const QString& code,
                                    const QString& path, const QString& title, const QString& merchant,
                                    qint64 date) {
    const QString storedTitle = title.isEmpty() ? QString::fromUtf8(kDefaultTitle) : title;
    database().execute(
        "INSERT INTO biosignal_v2 (uuid, twinId, dataId, code, path, title, merchant, date, status) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)",
        uuid, twinId, dataId, code, path, storedTitle, merchant, date);
}

std::optional<LocalBiosignal> LocalBiosignalProvider::queryByPath(const QString& path) {
    const auto row = database().queryOptional("SELECT * FROM biosignal_v2 WHERE path = ? ORDER BY id", path);
    return row ? std::optional(LocalBiosignal::fromRow(*row)) : std::nullopt;
}

std::optional<LocalBiosignal> LocalBiosignalProvider::queryByUuid(const QString& uuid) {
    const auto row = database().queryOptional("SELECT * FROM biosignal_v2 WHERE uuid = ? ORDER BY id", uuid);
    return row ? std::optional(LocalBiosignal::fromRow(*row)) : std::nullopt;
}

QList<LocalBiosignal> LocalBiosignalProvider::listAll() {
    QList<LocalBiosignal> items;
    for (const auto& row : database().query("SELECT * FROM biosignal_v2 ORDER BY date DESC, id DESC")) {
        items.append(LocalBiosignal::fromRow(row));
    }
    return items;
}

void LocalBiosignalProvider::updateStatusByUuid(const QString& uuid, int status) {
    if (uuid.isEmpty()) {
        return;
    }
    database().execute("UPDATE biosignal_v2 SET status = ? WHERE uuid = ?", status, uuid);
}

void LocalBiosignalProvider::remove(qint64 id) {
    database().execute("DELETE FROM biosignal_v2 WHERE id = ?", id);
}

}  // namespace qd::framework
