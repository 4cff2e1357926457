#include "framework/stores/error_store.h"

#include "testing/fake_clock.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qd::framework {
namespace {

using test::FakeClock;

// Every value observers of the text see, in order.
struct Seen {
    QStringList values;
    Subscription subscription;

    explicit Seen(const Observable<QString>& field)
        : subscription(observe(field, nullptr, [this, &field] { values << field.get(); })) {}
};

// At `atMs` after the start, either write `text` (write) or expect the text to be `text`.
struct Step {
    qint64 atMs;
    bool write;
    QString text;
};

Step writeAt(qint64 atMs, const QString& text) {
    return {atMs, true, text};
}
Step expectAt(qint64 atMs, const QString& text) {
    return {atMs, false, text};
}

struct ResetCase {
    const char* name;
    std::vector<Step> steps;
    QStringList seen;
};

TEST(ErrorStore, EmptiesItselfAbout200MsAfterTheFirstChangeOfABurst) {
    const std::vector<ResetCase> cases = {
        {"one text is seen, then gone at 200 ms",
         {writeAt(0, "boom"), expectAt(199, "boom"), expectAt(200, "")},
         {"boom", ""}},
        {"a second text 100 ms later is gone with the first",
         {writeAt(0, "first"), writeAt(100, "second"), expectAt(199, "second"), expectAt(200, "")},
         {"first", "second", ""}},
        {"the same text twice in the window notifies once",
         {writeAt(0, "same"), writeAt(50, "same"), expectAt(200, "")},
         {"same", ""}},
        // Between the reset (200) and the check it schedules (400) the text is written again;
        // comparing texts at 400 would find "again" unchanged and leave it standing.
        {"the same text written again right after a reset is reset too",
         {writeAt(0, "again"), expectAt(200, ""), writeAt(300, "again"), expectAt(399, "again"),
          expectAt(400, "")},
         {"again", "", "again", ""}},
        {"a text written after the cycle ended starts a new one",
         {writeAt(0, "one"), expectAt(500, ""), writeAt(1000, "two"), expectAt(1199, "two"),
          expectAt(1200, "")},
         {"one", "", "two", ""}},
        {"writing the empty text into an empty store changes nothing",
         {writeAt(0, ""), expectAt(300, "")},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        ErrorStore store(clock);
        Seen seen(store.errorMessage());
        qint64 elapsed = 0;
        for (const Step& step : c.steps) {
            clock.advance(step.atMs - elapsed);
            elapsed = step.atMs;
            if (step.write) {
                store.setErrorMessage(step.text);
            } else {
                EXPECT_EQ(store.errorMessage().get(), step.text) << "at " << step.atMs << " ms";
            }
        }
        clock.advance(1000);
        EXPECT_EQ(seen.values, c.seen);
        EXPECT_EQ(clock.pendingTimers(), 0) << "the reset cycle must end";
    }
}

TEST(ErrorStore, AfterDisposeATextStaysUntilOverwritten) {
    FakeClock clock;
    ErrorStore store(clock);
    store.dispose();
    store.setErrorMessage("kept");
    clock.advance(1000);
    EXPECT_EQ(store.errorMessage().get(), "kept");
    store.setErrorMessage("next");
    clock.advance(1000);
    EXPECT_EQ(store.errorMessage().get(), "next");
}

TEST(ErrorStore, DisposeDropsAPendingReset) {
    FakeClock clock;
    ErrorStore store(clock);
    store.setErrorMessage("pending");
    store.dispose();
    clock.advance(1000);
    EXPECT_EQ(store.errorMessage().get(), "pending");
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(ErrorStore, DestroyingTheStoreCancelsItsPendingCheck) {
    FakeClock clock;
    auto store = std::make_unique<ErrorStore>(clock);
    store->setErrorMessage("orphan");
    ASSERT_EQ(clock.pendingTimers(), 1);
    store.reset();
    EXPECT_EQ(clock.pendingTimers(), 0);
    clock.advance(1000);
}

TEST(ErrorStore, EachInstanceResetsOnItsOwn) {
    FakeClock clock;
    ErrorStore a(clock);
    ErrorStore b(clock);
    a.setErrorMessage("a");
    clock.advance(100);
    b.setErrorMessage("b");
    clock.advance(100);
    EXPECT_EQ(a.errorMessage().get(), "");
    EXPECT_EQ(b.errorMessage().get(), "b");
    clock.advance(100);
    EXPECT_EQ(b.errorMessage().get(), "");
}

TEST(ErrorStore, DescriptionShowsTheText) {
    FakeClock clock;
    ErrorStore store(clock);
    store.setErrorMessage("HTTP 500");
    EXPECT_EQ(store.description(), "errorMessage: HTTP 500\n    ");
}

}  // namespace
}  // namespace qd::framework
