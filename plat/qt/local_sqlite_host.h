#pragma once

#include "plat/services/device_services.h"

namespace qd::plat {

// SQLite files live in the application's data folder; the engine is the system's libsqlite3.
class LocalSqliteHost final : public SqliteHost {
public:
    QString databasesPath() const override;
    QString engineVersion() const override;
};

}  // namespace qd::plat
