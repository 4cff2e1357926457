#include "framework/core/locator.h"
#include "testing/fake_clock.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

using qd::framework::Locator;
using qd::framework::LocatorError;
using qd::framework::RegisterOptions;
using qd::test::FakeClock;

namespace locator_test {

struct Service {
    explicit Service(int id = 0) : id(id) {}
    int id;
};

struct Other {};

QCoro::Task<std::shared_ptr<Service>> makeServiceAfter(FakeClock* clock, int ms, int id) {
    co_await qd::framework::sleepFor(*clock, ms);
    co_return std::make_shared<Service>(id);
}

QCoro::Task<std::shared_ptr<Service>> failAfter(FakeClock* clock, int ms) {
    co_await qd::framework::sleepFor(*clock, ms);
    throw std::runtime_error("storage unavailable");
}

template <class T>
std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const T& e) {
        return e.what();
    }
    return "<no error>";
}

}  // namespace locator_test

using namespace locator_test;

TEST(Locator, SingletonsAreKeyedByTypeAndInstanceName) {
    Locator locator;
    auto plain = std::make_shared<Service>(1);
    auto readOnly = std::make_shared<Service>(2);
    locator.registerSingleton(plain);
    locator.registerSingleton(readOnly, {.instanceName = "read_only"});

    EXPECT_EQ(locator.get<Service>(), plain);
    EXPECT_EQ(locator.get<Service>(), plain);
    EXPECT_EQ(locator.get<Service>("read_only"), readOnly);
    EXPECT_TRUE(locator.isRegistered<Service>("read_only"));
    EXPECT_FALSE(locator.isRegistered<Other>());
    EXPECT_TRUE(locator.isReady<Service>());
    EXPECT_EQ(locator.registrationCount(), 2);
}

TEST(Locator, ErrorsNameTheTypeAndInstance) {
    Locator locator;
    locator.registerSingleton(std::make_shared<Service>(), {.instanceName = "read_only"});

    EXPECT_EQ(errorOf<LocatorError>([&] { locator.get<Service>(); }), "No locator_test::Service registered");
    EXPECT_EQ(errorOf<LocatorError>([&] { locator.get<Other>("read_only"); }),
              "No locator_test::Other registered (instance 'read_only')");
    EXPECT_EQ(errorOf<LocatorError>([&] {
                  locator.registerSingleton(std::make_shared<Service>(), {.instanceName = "read_only"});
              }),
              "locator_test::Service (instance 'read_only') is already registered");
    EXPECT_EQ(errorOf<LocatorError>([&] { locator.unregister<Other>(); }),
              "No locator_test::Other registered");
    EXPECT_EQ(errorOf<LocatorError>([&] {
                  locator.registerFactory<Service>([] { return std::make_shared<Service>(); },
                                                   {.instanceName = "read_only"});
              }),
              "locator_test::Service (instance 'read_only') is already registered");
}

TEST(Locator, LazySingletonIsCreatedAtFirstGetOnly) {
    Locator locator;
    int created = 0;
    locator.registerLazySingleton<Service>([&created] { return std::make_shared<Service>(++created); });
    EXPECT_EQ(created, 0);

    auto first = locator.get<Service>();
    auto second = locator.get<Service>();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(first, second);
}

TEST(Locator, LazySingletonRetriesAfterAFailedCreation) {
    Locator locator;
    int attempts = 0;
    locator.registerLazySingleton<Service>([&attempts]() -> std::shared_ptr<Service> {
        if (++attempts == 1) {
            throw std::runtime_error("not yet");
        }
        return std::make_shared<Service>(attempts);
    });
    EXPECT_THROW(locator.get<Service>(), std::runtime_error);
    EXPECT_EQ(locator.get<Service>()->id, 2);
}

TEST(Locator, LazySingletonDependingOnItselfFailsInsteadOfRecursing) {
    Locator locator;
    locator.registerLazySingleton<Service>(
        [&locator] { return std::make_shared<Service>(locator.get<Service>()->id); });
    EXPECT_THROW(locator.get<Service>(), LocatorError);
}

TEST(Locator, FactoryCreatesANewInstancePerGet) {
    Locator locator;
    locator.registerFactory<Service>([] { return std::make_shared<Service>(); });
    EXPECT_NE(locator.get<Service>(), locator.get<Service>());
}

TEST(Locator, AsyncSingletonIsUsableOnceItsFactoryCompleted) {
    FakeClock clock;
    Locator locator;
    locator.registerSingletonAsync<Service>([&clock] { return makeServiceAfter(&clock, 100, 7); });

    EXPECT_TRUE(locator.isRegistered<Service>());
    EXPECT_FALSE(locator.isReady<Service>());
    EXPECT_EQ(errorOf<LocatorError>([&] { locator.get<Service>(); }),
              "locator_test::Service is not ready yet");

    auto firstWaiter = locator.getAsync<Service>();
    auto secondWaiter = locator.getAsync<Service>();
    auto all = locator.allReady();
    EXPECT_FALSE(firstWaiter.isReady());

    clock.advance(100);
    ASSERT_TRUE(firstWaiter.isReady());
    ASSERT_TRUE(secondWaiter.isReady());
    EXPECT_TRUE(all.isReady());
    auto instance = locator.get<Service>();
    EXPECT_EQ(instance->id, 7);
    EXPECT_EQ(qd::test::runTask(firstWaiter), instance);
    EXPECT_EQ(qd::test::runTask(secondWaiter), instance);
    EXPECT_EQ(qd::test::runTask(locator.getAsync<Service>()), instance);
    EXPECT_TRUE(locator.isReady<Service>());
}

TEST(Locator, FailedAsyncFactoryIsRethrownToEveryWaiter) {
    FakeClock clock;
    Locator locator;
    locator.registerSingletonAsync<Service>([&clock] { return makeServiceAfter(&clock, 50, 1); });
    locator.registerSingletonAsync<Service>([&clock] { return failAfter(&clock, 100); },
                                            {.instanceName = "broken"});

    auto waiter = locator.getAsync<Service>("broken");
    auto all = locator.allReady();
    clock.advance(100);

    EXPECT_THROW(qd::test::runTask(waiter), std::runtime_error);
    EXPECT_THROW(qd::test::runTask(all), std::runtime_error);
    EXPECT_THROW(locator.get<Service>("broken"), std::runtime_error);
    EXPECT_FALSE(locator.isReady<Service>("broken"));
    EXPECT_TRUE(locator.isReady<Service>());
}

TEST(Locator, AllReadyCoversOnlyAsyncSingletonsRegisteredSoFar) {
    FakeClock clock;
    Locator locator;
    locator.registerSingleton(std::make_shared<Other>());
    locator.registerSingletonAsync<Service>([&clock] { return makeServiceAfter(&clock, 100, 1); });
    auto all = locator.allReady();
    locator.registerSingletonAsync<Service>([&clock] { return makeServiceAfter(&clock, 500, 2); },
                                            {.instanceName = "late"});
    clock.advance(100);
    EXPECT_TRUE(all.isReady());
    EXPECT_FALSE(locator.isReady<Service>("late"));
    // The late one finishes inside the test, so no factory is left waiting on the clock.
    clock.advance(400);
    EXPECT_TRUE(locator.isReady<Service>("late"));
}

TEST(Locator, UnregisterDisposesCreatedInstancesAndAllowsRegisteringAgain) {
    QStringList disposed;  // outlives the locator, whose destruction disposes
    Locator locator;
    auto dispose = [&disposed](Service& s) { disposed << QString::number(s.id); };

    locator.registerSingleton(std::make_shared<Service>(1), {.dispose = dispose});
    locator.registerLazySingleton<Service>([] { return std::make_shared<Service>(2); },
                                           {.instanceName = "never_used", .dispose = dispose});
    locator.registerLazySingleton<Service>([] { return std::make_shared<Service>(3); },
                                           {.instanceName = "used", .dispose = dispose});
    locator.get<Service>("used");

    locator.unregister<Service>();
    locator.unregister<Service>("never_used");
    locator.unregister<Service>("used");
    EXPECT_EQ(disposed.join(",").toStdString(), "1,3");
    EXPECT_EQ(locator.registrationCount(), 0);

    // The next login registers the per-account services again.
    locator.registerSingleton(std::make_shared<Service>(4), {.dispose = dispose});
    EXPECT_EQ(locator.get<Service>()->id, 4);
}

TEST(Locator, UnregisteringAPendingAsyncSingletonDisposesItWhenItArrives) {
    FakeClock clock;
    QStringList disposed;
    Locator locator;
    locator.registerSingletonAsync<Service>(
        [&clock] { return makeServiceAfter(&clock, 100, 9); },
        {.dispose = [&disposed](Service& s) { disposed << QString::number(s.id); }});
    auto waiter = locator.getAsync<Service>();
    locator.unregister<Service>();
    EXPECT_TRUE(disposed.isEmpty());

    clock.advance(100);
    EXPECT_EQ(disposed.join(",").toStdString(), "9");
    EXPECT_THROW(qd::test::runTask(waiter), LocatorError);
}

TEST(Locator, ResetDisposesNewestFirstAndReportsAFailingDispose) {
    QStringList disposed;
    Locator locator;
    locator.registerSingleton(std::make_shared<Service>(1),
                              {.dispose = [&disposed](Service& s) { disposed << QString::number(s.id); }});
    locator.registerSingleton(std::make_shared<Other>(), {.dispose = [&disposed](Other&) {
                                  disposed << "other";
                                  throw std::runtime_error("close failed");
                              }});
    locator.registerSingleton(
        std::make_shared<Service>(3),
        {.instanceName = "third", .dispose = [&disposed](Service& s) { disposed << QString::number(s.id); }});
    EXPECT_THROW(locator.reset(), std::runtime_error);
    EXPECT_EQ(disposed.join(",").toStdString(), "3,other,1");
    EXPECT_EQ(locator.registrationCount(), 0);
}
