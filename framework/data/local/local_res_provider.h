#pragma once

#include "framework/data/local/local_res.h"
#include "framework/data/local/local_sqlite_store.h"

#include <QList>

namespace qd::framework {

// Local resources of the recorder and local-data screens: "res_v1.db", table res_v1.
class LocalResProvider final : public LocalSqliteStore {
public:
    static constexpr const char* kDefaultTitle = "本地资源";

    LocalResProvider();

    QCoro::Task<> open();

    // Stores the record (SQLite assigns the row id). An empty title becomes kDefaultTitle in the
    // record as well as in the row; a missing value of a NOT NULL column raises SqliteError.
    void insertItem(LocalRes& record);
    // Newest date first.
    QList<LocalRes> listAll();
    void updateStatusByDate(qint64 date, qint64 objectId, int status);
    void updateStatusByDataId(qint64 dataId, qint64 objectId, int status);
};

}  // namespace qd::framework
