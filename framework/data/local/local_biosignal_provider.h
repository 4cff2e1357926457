#pragma once

#include "framework/data/local/local_biosignal.h"
#include "framework/data/local/local_sqlite_store.h"

#include <QList>

namespace qd::framework {

// Recording sessions of the biosignal device: "local_biosignal_v2.db", table biosignal_v2.
class LocalBiosignalProvider final : public LocalSqliteStore {
public:
    static constexpr const char* kDefaultTitle = "本地监测数据";

    LocalBiosignalProvider();

    QCoro::Task<> open();

    // Stores a new session with status 1; an empty title becomes kDefaultTitle.
    void insert(const QString& uuid, qint64 twinId, qint64 dataId, const QString& code, const QString& path,
                const QString& title, const QString& merchant, qint64 date);
    std::optional<LocalBiosignal> queryByPath(const QString& path);
    std::optional<LocalBiosignal> queryByUuid(const QString& uuid);
    // Newest date first.
    QList<LocalBiosignal> listAll();
    // Does nothing for an empty uuid.
    void updateStatusByUuid(const QString& uuid, int status);
    void remove(qint64 id);
};

}  // namespace qd::framework
