#pragma once

#include "client/praxis/research_praxis_service.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace qd::tessary {
class PraxisDatabase;
}

namespace qd::client {

// The service's handle on an open "praxis.db": disposing the handle closes the database.
class PraxisDatabaseAdapter final : public PraxisDatabaseHandle {
public:
    explicit PraxisDatabaseAdapter(std::shared_ptr<tessary::PraxisDatabase> database);

    // Opens (and initialises or verifies) the file at `path`; the failures of
    // tessary::PraxisDatabase::open pass on.
    static QCoro::Task<std::shared_ptr<PraxisDatabaseAdapter>> open(QString path);

    void dispose() override;
    // The open database; null once disposed.
    const std::shared_ptr<tessary::PraxisDatabase>& database() const noexcept { return database_; }

private:
    std::shared_ptr<tessary::PraxisDatabase> database_;
};

}  // namespace qd::client
