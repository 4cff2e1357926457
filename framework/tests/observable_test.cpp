#include "framework/core/observable.h"
#include "framework/core/reaction.h"
#include "testing/fake_clock.h"

#include <QObject>

#include <gtest/gtest.h>

using qd::framework::DelayedReaction;
using qd::framework::Observable;
using qd::framework::observe;
using qd::framework::Reaction;
using qd::framework::Subscription;
using qd::test::FakeClock;

namespace observable_test {

// Shaped like the stores: an error text that empties itself about 200 ms after each change.
class ErrorTextStore : public QObject {
public:
    explicit ErrorTextStore(qd::framework::Clock& clock)
        : reset_(clock, 200, errorMessage, [this](const QString&) { errorMessage.set(QString()); }) {}

    void dispose() { reset_.dispose(); }

    Observable<QString> errorMessage;

private:
    DelayedReaction<QString> reset_;
};

// Records every value the store's observers see.
struct Seen {
    QStringList values;
    Subscription subscription;

    explicit Seen(const Observable<QString>& field)
        : subscription(observe(field, nullptr, [this, &field] { values << field.get(); })) {}
};

struct NoEquality {
    int value = 0;
};

}  // namespace observable_test

using namespace observable_test;

TEST(Observable, SetNotifiesOnlyWhenTheValueDiffers) {
    Observable<int> field(1);
    int notifications = 0;
    auto sub = observe(field, nullptr, [&] { ++notifications; });

    field.set(1);
    EXPECT_EQ(notifications, 0);
    field.set(2);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(field.get(), 2);
}

TEST(Observable, UpdateMutatesInPlaceAndAlwaysNotifies) {
    Observable<QStringList> lines;
    int notifications = 0;
    auto sub = observe(lines, nullptr, [&] { ++notifications; });
    lines.update([](QStringList& l) { l << "a"; });
    lines.update([](QStringList&) {});
    EXPECT_EQ(lines.get(), QStringList({"a"}));
    EXPECT_EQ(notifications, 2);
}

TEST(Observable, TypesWithoutEqualityAlwaysNotify) {
    Observable<NoEquality> field;
    int notifications = 0;
    auto sub = observe(field, nullptr, [&] { ++notifications; });
    field.set({});
    EXPECT_EQ(notifications, 1);
}

TEST(Observable, ObserveStopsWithTheSubscriptionOrTheContext) {
    Observable<int> a;
    Observable<bool> b;
    int viaSubscription = 0;
    int viaContext = 0;
    auto context = std::make_unique<QObject>();
    auto sub = observe({&a, &b}, nullptr, [&] { ++viaSubscription; });
    auto bound = observe({&a, &b}, context.get(), [&] { ++viaContext; });

    a.set(1);
    b.set(true);
    EXPECT_EQ(viaSubscription, 2);
    EXPECT_EQ(viaContext, 2);

    context.reset();
    sub = Subscription();
    a.set(2);
    EXPECT_EQ(viaSubscription, 2);
    EXPECT_EQ(viaContext, 2);
}

TEST(Reaction, RunsOnEveryChangeButNotAtCreationUntilDisposed) {
    Observable<int> a;
    Observable<int> b;
    int runs = 0;
    Reaction reaction({&a, &b}, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    a.set(1);
    b.set(1);
    EXPECT_EQ(runs, 2);
    reaction.dispose();
    a.set(2);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(reaction.isActive());
}

TEST(DelayedReaction, ErrorTextEmptiesItself200msAfterItIsSet) {
    FakeClock clock;
    ErrorTextStore store(clock);
    Seen seen(store.errorMessage);

    store.errorMessage.set("x");
    clock.advance(199);
    EXPECT_EQ(store.errorMessage.get(), "x");
    clock.advance(1);
    EXPECT_EQ(store.errorMessage.get(), "");
    EXPECT_EQ(seen.values.join(",").toStdString(), "x,");

    clock.advance(1000);
    EXPECT_EQ(clock.pendingTimers(), 0);
    EXPECT_EQ(seen.values.join(",").toStdString(), "x,");
}

TEST(DelayedReaction, ASecondTextWithinTheWindowGoesWithTheFirstCheck) {
    FakeClock clock;
    ErrorTextStore store(clock);
    Seen seen(store.errorMessage);

    store.errorMessage.set("first");
    clock.advance(100);
    store.errorMessage.set("second");
    clock.advance(99);
    EXPECT_EQ(store.errorMessage.get(), "second");
    clock.advance(1);
    EXPECT_EQ(store.errorMessage.get(), "");
    EXPECT_EQ(seen.values.join(",").toStdString(), "first,second,");
}

TEST(DelayedReaction, SettingTheSameValueSchedulesNothing) {
    FakeClock clock;
    ErrorTextStore store(clock);
    store.errorMessage.set("");
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(DelayedReaction, EffectRunsOnlyWhenTheValueDiffersFromThePreviousCheck) {
    FakeClock clock;
    Observable<int> value(0);
    QList<int> effects;
    DelayedReaction<int> reaction(clock, 200, value, [&effects](const int& v) { effects << v; });

    // Changed and changed back before the check: nothing to report.
    value.set(1);
    value.set(0);
    clock.advance(200);
    EXPECT_TRUE(effects.isEmpty());

    value.set(5);
    clock.advance(200);
    value.set(6);
    value.set(5);
    clock.advance(200);
    EXPECT_EQ(effects, QList<int>({5}));
}

TEST(DelayedReaction, DestroyingTheStoreCancelsItsPendingCheck) {
    FakeClock clock;
    auto store = std::make_unique<ErrorTextStore>(clock);
    store->errorMessage.set("x");
    EXPECT_EQ(clock.pendingTimers(), 1);
    store.reset();
    EXPECT_EQ(clock.pendingTimers(), 0);
    clock.advance(500);
}

TEST(DelayedReaction, AfterDisposeATextStaysUntilOverwritten) {
    FakeClock clock;
    ErrorTextStore store(clock);
    store.errorMessage.set("x");
    store.dispose();
    clock.advance(1000);
    EXPECT_EQ(store.errorMessage.get(), "x");
}

TEST(ObservableBatch, ObserversSeeOnlyTheEndStateOncePerChangedField) {
    Observable<int> left(0);
    Observable<int> right(0);
    QStringList seen;
    auto subLeft = observe(left, nullptr,
                           [&] { seen << QStringLiteral("left %1/%2").arg(left.get()).arg(right.get()); });
    auto subRight = observe(right, nullptr,
                            [&] { seen << QStringLiteral("right %1/%2").arg(left.get()).arg(right.get()); });
    {
        qd::framework::ObservableBatch batch;
        batch.set(left, 1);
        batch.set(right, 2);
        batch.set(left, 3);
        EXPECT_TRUE(seen.isEmpty());
    }
    EXPECT_EQ(seen, QStringList({"left 3/2", "right 3/2"}));

    seen.clear();
    {
        qd::framework::ObservableBatch batch;
        batch.set(left, 3);
    }
    EXPECT_TRUE(seen.isEmpty()) << "an unchanged value notifies nobody";
}
