#include "tessary/core/scenario/runtime/scenario_run_autosave_controller.h"
#include "tessary/core/scenario/runtime/scenario_runtime_controller.h"
#include "tessary/tests/scenario_test_support.h"

#include "framework/core/completion.h"
#include "framework/core/errors.h"
#include "testing/fake_clock.h"
#include "testing/run_task.h"

#include <QCoreApplication>
#include <QDateTime>

#include <gtest/gtest.h>

#include <memory>

namespace qd::tessary {
namespace {

using test::parsedJson;
using test::runTask;
using test::writtenText;

// A save function that records each call and either finishes at once, fails, or waits until the
// test releases it.
struct SaveLog {
    struct Call {
        qint64 atMs;
        bool immediate;
        QString reason;
    };
    QList<Call> calls;
    int failuresLeft = 0;
    bool hold = false;
    std::shared_ptr<framework::Completion> release;

    static QCoro::Task<void> save(SaveLog* log, test::FakeClock* clock, bool immediate, QString reason) {
        log->calls.append({clock->nowMs() - test::FakeClock::kDefaultStartMs, immediate, reason});
        if (log->hold) {
            log->release = std::make_shared<framework::Completion>();
            co_await framework::Completion::Awaiter(log->release);
        }
        if (log->failuresLeft > 0) {
            --log->failuresLeft;
            throw framework::Error(QStringLiteral("disk full"));
        }
    }
    ScenarioRunAutosaveController::SaveFunction function(test::FakeClock& clock) {
        return
            [this, &clock](bool immediate, QString reason) { return save(this, &clock, immediate, reason); };
    }
};

void drainEvents() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

class Autosave : public testing::Test {
protected:
    test::FakeClock clock;
    SaveLog log;
    ScenarioRunAutosaveController autosave{log.function(clock), clock};
};

TEST_F(Autosave, ChangesAreDebouncedIntoOneSave) {
    autosave.markDirty();
    clock.advance(500);
    autosave.markDirty();
    clock.advance(500);
    autosave.markDirty();
    EXPECT_TRUE(log.calls.isEmpty());
    clock.advance(1499);
    EXPECT_TRUE(log.calls.isEmpty());
    clock.advance(1);
    ASSERT_EQ(log.calls.size(), 1);
    EXPECT_EQ(log.calls[0].atMs, 2500);
    EXPECT_FALSE(log.calls[0].immediate);
    EXPECT_EQ(log.calls[0].reason, u"creative-draft-changed");
    EXPECT_FALSE(autosave.isDirty());
    clock.advance(10000);
    EXPECT_EQ(log.calls.size(), 1);
}

TEST_F(Autosave, FlushNowCancelsThePendingDebounce) {
    autosave.markDirty();
    clock.advance(100);
    runTask(autosave.flushNow());
    ASSERT_EQ(log.calls.size(), 1);
    EXPECT_TRUE(log.calls[0].immediate);
    EXPECT_EQ(log.calls[0].reason, u"page-dispose");
    clock.advance(5000);
    EXPECT_EQ(log.calls.size(), 1);
}

TEST_F(Autosave, TriggersDuringASaveRetryAfter250ms) {
    log.hold = true;
    autosave.markDirty();
    clock.advance(1500);
    ASSERT_EQ(log.calls.size(), 1);
    EXPECT_TRUE(autosave.isFlushing());
    autosave.markDirty();
    clock.advance(1500);  // the debounce falls due while the first save runs
    EXPECT_EQ(log.calls.size(), 1);
    clock.advance(250);  // still running: retried again
    EXPECT_EQ(log.calls.size(), 1);
    log.hold = false;
    log.release->complete();
    drainEvents();
    EXPECT_FALSE(autosave.isFlushing());
    clock.advance(250);
    ASSERT_EQ(log.calls.size(), 2);
    EXPECT_EQ(log.calls[1].atMs, 3500);
    EXPECT_FALSE(log.calls[1].immediate);
}

TEST_F(Autosave, FlushNowWaitsForTheRunningSaveThenSaves) {
    log.hold = true;
    autosave.markDirty();
    clock.advance(1500);
    ASSERT_EQ(log.calls.size(), 1);
    const std::shared_ptr<framework::Completion> first = log.release;
    log.hold = false;
    QCoro::Task<void> flush = autosave.flushNow();
    EXPECT_EQ(log.calls.size(), 1);
    first->complete();
    runTask(flush);
    ASSERT_EQ(log.calls.size(), 2);
    EXPECT_TRUE(log.calls[1].immediate);
    EXPECT_EQ(log.calls[1].reason, u"page-dispose");
    // Disposing right after the flush loses nothing and starts nothing.
    autosave.dispose();
    clock.advance(60000);
    EXPECT_EQ(log.calls.size(), 2);
}

TEST_F(Autosave, FailedTimerSavesStayDirtyAndBackOff) {
    log.failuresLeft = 4;
    autosave.markDirty();
    clock.advance(1500);
    ASSERT_EQ(log.calls.size(), 1);
    EXPECT_TRUE(autosave.isDirty());
    EXPECT_EQ(autosave.lastError().get(), u"disk full");
    // Retries after 250, 500, 1000 ms; the fourth failure waits 2000 ms before the save that works.
    for (const qint64 due : {1750, 2250, 3250, 5250}) {
        clock.advance(due - (clock.nowMs() - test::FakeClock::kDefaultStartMs));
        EXPECT_EQ(log.calls.last().atMs, due);
    }
    EXPECT_EQ(log.calls.size(), 5);
    EXPECT_FALSE(autosave.isDirty());
    EXPECT_EQ(autosave.lastError().get(), u"");
    clock.advance(60000);
    EXPECT_EQ(log.calls.size(), 5);
}

TEST_F(Autosave, BackOffStopsAtThirtySeconds) {
    log.failuresLeft = 100;
    autosave.markDirty();
    clock.advance(1500);
    clock.advance(250 + 500 + 1000 + 2000 + 4000 + 8000 + 16000);
    const qsizetype before = log.calls.size();
    EXPECT_EQ(before, 8);
    clock.advance(29999);
    EXPECT_EQ(log.calls.size(), before);
    clock.advance(1);
    EXPECT_EQ(log.calls.size(), before + 1);
    // A new change is saved after its own debounce, not the back-off.
    autosave.markDirty();
    clock.advance(1500);
    EXPECT_EQ(log.calls.size(), before + 2);
}

TEST_F(Autosave, FailingFlushNowFailsAndTheNextChangeStillSaves) {
    log.failuresLeft = 1;
    EXPECT_THROW(runTask(autosave.flushNow()), framework::Error);
    EXPECT_EQ(autosave.lastError().get(), u"disk full");
    EXPECT_FALSE(autosave.isFlushing());
    autosave.markDirty();
    clock.advance(1500);
    EXPECT_EQ(log.calls.size(), 2);
    EXPECT_EQ(autosave.lastError().get(), u"");
}

TEST_F(Autosave, DisposeStopsEverything) {
    autosave.markDirty();
    autosave.dispose();
    EXPECT_EQ(clock.pendingTimers(), 0);
    autosave.markDirty();
    EXPECT_EQ(clock.pendingTimers(), 0);
    runTask(autosave.flushNow());
    clock.advance(5000);
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(Autosave, DisposeCancelsARetryWhileASaveRuns) {
    log.hold = true;
    autosave.markDirty();
    clock.advance(1500);
    autosave.markDirty();
    clock.advance(1500);  // a retry is pending now
    autosave.dispose();
    log.release->complete();
    drainEvents();
    clock.advance(5000);
    EXPECT_EQ(log.calls.size(), 1);
}

TEST(ScenarioRuntimeSnapshots, SnapshotsAreDetachedCopies) {
    ScenarioRuntimeController controller;
    EXPECT_EQ(writtenText(controller.snapshot()),
              QStringLiteral(R"({"formState":{},"uiState":{},"formFieldMetadata":{}})"));

    controller.setFormValue(QStringLiteral("born"), ScenarioRuntimeController::cloneQtValue(
                                                        QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC)));
    controller.setFormValue(QStringLiteral("tags"), parsedJson(R"(["a"])"));
    controller.setUiValue(QStringLiteral("tab"), 2);
    Json form = controller.snapshotFormState();
    EXPECT_EQ(writtenText(form), QStringLiteral(R"({"born":"2024-05-01T08:00:00.000Z","tags":["a"]})"));
    form["tags"].push_back("b");
    EXPECT_EQ(writtenText(*controller.formState().value(QStringLiteral("tags"))), QStringLiteral(R"(["a"])"));
    Json metadata = controller.formFieldMetadata();
    metadata["tags"]["source"] = "changed";
    EXPECT_EQ(writtenText(controller.fieldMetadata()["tags"]), QStringLiteral(R"({"source":"user"})"));

    int formNotices = 0;
    int uiNotices = 0;
    QObject::connect(&controller.formState(), &framework::ObservableBase::changed, [&] { ++formNotices; });
    QObject::connect(&controller.uiState(), &framework::ObservableBase::changed, [&] { ++uiNotices; });
    controller.replaceUiState();
    EXPECT_EQ(uiNotices, 1);
    EXPECT_EQ(formNotices, 0);
    EXPECT_EQ(controller.formState().get().size(), 2u);
    EXPECT_EQ(controller.fieldMetadata().size(), 2u);
    controller.setUiValue(QStringLiteral("tab"), 3);
    controller.replaceFormState();
    EXPECT_EQ(formNotices, 1);
    EXPECT_TRUE(controller.fieldMetadata().empty());
    EXPECT_EQ(writtenText(controller.snapshotUiState()), QStringLiteral(R"({"tab":3})"));
    controller.clear();
    EXPECT_EQ(writtenText(controller.snapshot()),
              QStringLiteral(R"({"formState":{},"uiState":{},"formFieldMetadata":{}})"));
}

}  // namespace
}  // namespace qd::tessary
