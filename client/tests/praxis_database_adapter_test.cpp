#include "client/praxis/praxis_database_adapter.h"
#include "client/praxis/research_praxis_service.h"
#include "framework/storage/sqlite_database.h"
#include "tessary/core/praxis/praxis_database.h"
#include "testing/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::client {
namespace {

TEST(PraxisDatabaseAdapter, ServiceDisposeClosesTheOpenDatabase) {
    QTemporaryDir dir;
    auto adapter = qd::test::runTask(PraxisDatabaseAdapter::open(dir.filePath("kb/praxis.db")));
    const std::shared_ptr<tessary::PraxisDatabase> database = adapter->database();
    ASSERT_TRUE(database);
    EXPECT_EQ(database->meta("schemaVersion"), std::optional<QString>("1"));

    ResearchPraxisService service;
    service.attachDatabase(adapter, QStringLiteral("rel-1"));
    EXPECT_TRUE(service.hasDatabase());
    service.dispose();
    EXPECT_TRUE(database->isDisposed());
    EXPECT_EQ(adapter->database(), nullptr);
}

TEST(PraxisDatabaseAdapter, OpenPassesTheSchemaFailureOn) {
    QTemporaryDir dir;
    const QString path = dir.filePath("praxis.db");
    {
        auto db = qd::test::runTask(tessary::PraxisDatabase::open(path));
        db->connection().setUserVersion(2);
        db->dispose();
    }
    EXPECT_THROW(qd::test::runTask(PraxisDatabaseAdapter::open(path)),
                 tessary::PraxisDatabaseSchemaException);
}

}  // namespace
}  // namespace qd::client
