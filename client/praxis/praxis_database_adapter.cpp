#include "client/praxis/praxis_database_adapter.h"

#include "tessary/core/praxis/praxis_database.h"

namespace qd::client {

PraxisDatabaseAdapter::PraxisDatabaseAdapter(std::shared_ptr<tessary::PraxisDatabase> database)
    : database_(std::move(database)) {}

QCoro::Task<std::shared_ptr<PraxisDatabaseAdapter>> PraxisDatabaseAdapter::open(QString path) {
    // Made outside the co_await: g++ 12 destroys temporaries of a co_await expression twice.
    QCoro::Task<std::shared_ptr<tessary::PraxisDatabase>> opening =
        tessary::PraxisDatabase::open(std::move(path));
    std::shared_ptr<tessary::PraxisDatabase> database = co_await std::move(opening);
    co_return std::make_shared<PraxisDatabaseAdapter>(std::move(database));
}

void PraxisDatabaseAdapter::dispose() {
    if (database_) {
        database_->dispose();
        database_.reset();
    }
}

}  // namespace qd::client
