#include "client/calendar/sf_localizations_task_zh.h"
#include "client/praxis/research_praxis_service.h"

#include "framework/core/locator.h"
#include "testing/run_task.h"

#include <QSignalSpy>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace qd::client {
namespace {

using framework::AppLocale;
using test::runTask;

TEST(CalendarLocalizations, ChineseLocalesOfEveryEditionGetTheTaskWording) {
    const auto delegates = appCalendarLocalizationsDelegates();
    for (const char* edition : {"RES", "SCA", "QIZ", ""}) {
        const AppLocale locale = AppLocale::forEdition("zh", edition);
        EXPECT_TRUE(SfLocalizationsTaskZhDelegate::instance().isSupported(locale)) << edition;
        EXPECT_EQ(framework::resolveCalendarLocalizations(delegates, locale).noEventsCalendarLabel(),
                  "暂无任务");
    }
    for (const char* language : {"en", "ja", "de", "zh-Hant"}) {
        const AppLocale locale{language, {}, {}};
        EXPECT_FALSE(SfLocalizationsTaskZhDelegate::instance().isSupported(locale)) << language;
    }
    EXPECT_EQ(framework::resolveCalendarLocalizations(delegates, {"en", {}, {}}).noEventsCalendarLabel(),
              "No events");
    EXPECT_EQ(framework::resolveCalendarLocalizations({}, {"zh", {}, {}}).noEventsCalendarLabel(), "没有活动")
        << "the component's own Chinese text without the override";
    EXPECT_EQ(&SfLocalizationsTaskZhDelegate::instance().load(AppLocale::forEdition("zh", "RES")),
              &SfLocalizationsTaskZh::instance());
    EXPECT_FALSE(
        SfLocalizationsTaskZhDelegate::instance().shouldReload(SfLocalizationsTaskZhDelegate::instance()));
}

class CountingDatabase final : public PraxisDatabaseHandle {
public:
    void dispose() override {
        ++disposals;
        if (onDispose) {
            onDispose();
        }
    }
    int disposals = 0;
    std::function<void()> onDispose;
};

QCoro::Task<> waitThenFinish(int* runs, bool fail) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await qCoro(timer).waitForTimeout();
    ++*runs;
    if (fail) {
        throw std::runtime_error("snapshot download failed");
    }
}

TEST(ResearchPraxisService, SynchronizeAwaitsTheRunningSynchronisation) {
    ResearchPraxisService service;
    runTask(service.synchronize());  // none running: completes at once

    int runs = 0;
    service.startSynchronization([&runs] { return waitThenFinish(&runs, false); });
    EXPECT_EQ(service.state(), ResearchPraxisState::Syncing);
    service.startSynchronization([&runs] { return waitThenFinish(&runs, false); });  // ignored
    runTask(service.synchronize());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(service.state(), ResearchPraxisState::Active);

    service.startSynchronization([&runs] { return waitThenFinish(&runs, true); });
    runTask(service.synchronize());
    EXPECT_EQ(service.state(), ResearchPraxisState::Degraded);
    EXPECT_EQ(service.lastError(), "snapshot download failed");
}

TEST(ResearchPraxisService, DisposeClosesTheDatabaseAndEndsNotification) {
    ResearchPraxisService service;
    auto database = std::make_shared<CountingDatabase>();
    QSignalSpy changes(&service, &ResearchPraxisService::changed);
    service.attachDatabase(database, QStringLiteral("2024.06"));
    EXPECT_EQ(changes.count(), 1);
    service.dispose();
    EXPECT_TRUE(service.isDisposed());
    EXPECT_EQ(database->disposals, 1);
    EXPECT_FALSE(service.hasDatabase());
    service.attachDatabase(std::make_shared<CountingDatabase>(), std::nullopt);
    EXPECT_EQ(changes.count(), 1) << "no listener hears anything after dispose";

    ResearchPraxisService empty;
    empty.dispose();
    EXPECT_TRUE(empty.isDisposed());
}

TEST(ResearchPraxisService, TeardownUnregistersThenDisposes) {
    framework::Locator locator;
    ResearchPraxisService::teardown(locator);  // nothing registered: nothing happens

    auto service = std::make_shared<ResearchPraxisService>();
    auto database = std::make_shared<CountingDatabase>();
    std::optional<bool> registeredWhileDisposing;
    database->onDispose = [&] { registeredWhileDisposing = locator.isRegistered<ResearchPraxisService>(); };
    service->attachDatabase(database, std::nullopt);
    locator.registerSingleton<ResearchPraxisService>(service);

    ResearchPraxisService::teardown(locator);
    EXPECT_FALSE(locator.isRegistered<ResearchPraxisService>());
    EXPECT_TRUE(service->isDisposed());
    EXPECT_EQ(database->disposals, 1);
    EXPECT_EQ(registeredWhileDisposing, false);
}

}  // namespace
}  // namespace qd::client
