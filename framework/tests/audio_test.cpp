#include "framework/audio/audio_play_queue.h"
#include "framework/core/completion.h"
#include "framework/core/event_bus.h"
#include "framework/tests/widget_test_support.h"
#include "framework/ui/widgets/audio/audio_record.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "testing/event_recorder.h"
#include "testing/fake_clock.h"
#include "testing/fakes/fake_audio.h"
#include "testing/run_task.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qd::framework {
namespace {

using plat::AudioPlayerState;
using test::EventRecorder;
using test::FakeAudioPlayback;

void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

class PlayQueue : public ::testing::Test {
protected:
    PlayQueue() {
        auto fake = std::make_unique<FakeAudioPlayback>();
        player = fake.get();
        queue = std::make_unique<AudioPlayQueue>(std::move(fake), EventBus::instance());
        queue->initialize();
    }
    // "audioPlay=a.m4a" and so on, from the events' AudioPlay payloads.
    QStringList events() const {
        QStringList lines;
        for (const auto& [name, argument] : recorder.events) {
            lines << (name == QStringLiteral("audioPlaying") ? name
                                                              : name + u'=' + argument.value<AudioPlay>().path);
        }
        return lines;
    }

    EventRecorder recorder{{QStringLiteral("audioPlay"), QStringLiteral("audioStop"), QStringLiteral("audioPlaying")}};
    FakeAudioPlayback* player = nullptr;
    std::unique_ptr<AudioPlayQueue> queue;
};

TEST_F(PlayQueue, ItemsPlayInOrderAndTheEndStops) {
    queue->add({QStringLiteral("a.m4a")});
    queue->add({QStringLiteral("b.m4a")});  // playing: only appended
    EXPECT_EQ(player->calls, QStringList{QStringLiteral("play:a.m4a")});
    player->finish();
    settle();
    EXPECT_EQ(player->calls, (QStringList{QStringLiteral("play:a.m4a"), QStringLiteral("play:b.m4a")}));
    player->finish();
    settle();
    EXPECT_EQ(queue->state(), AudioPlayQueue::State::stopped);
    EXPECT_EQ(events(), (QStringList{QStringLiteral("audioPlaying"), QStringLiteral("audioPlay=a.m4a"),
                                     QStringLiteral("audioPlaying"), QStringLiteral("audioPlay=b.m4a"),
                                     QStringLiteral("audioStop=b.m4a")}));
}

TEST_F(PlayQueue, PlayingReportCarriesTheDuration) {
    queue->add({QStringLiteral("a.m4a")});
    const auto pending = recorder.arguments(QStringLiteral("audioPlaying")).value(0).value<std::shared_ptr<Completion>>();
    ASSERT_TRUE(pending);
    settle();
    ASSERT_TRUE(pending->isDone());
    EXPECT_EQ(pending->value().toLongLong(), 1500);
}

TEST_F(PlayQueue, AddWhilePausedAtTheFirstItemPlaysTheNewItemAtOnce) {
    queue->add({QStringLiteral("a.m4a")});
    queue->pause();
    queue->add({QStringLiteral("b.m4a")});
    EXPECT_EQ(queue->currentIndex(), 1);
    EXPECT_EQ(player->calls.last(), QStringLiteral("play:b.m4a"));
}

TEST_F(PlayQueue, CurrentOfAnEmptyQueueHasAnEmptyPath) {
    EXPECT_TRUE(queue->isEmpty());
    EXPECT_EQ(queue->current().path, QString());
    queue->pause();
    EXPECT_EQ(events(), QStringList{QStringLiteral("audioStop=")});
}

TEST_F(PlayQueue, StopAllEmptiesTheListAndTheStopReportFollows) {
    queue->add({QStringLiteral("a.m4a")});
    queue->add({QStringLiteral("b.m4a")});
    recorder.clear();
    queue->stop(true);
    EXPECT_TRUE(queue->isEmpty());
    EXPECT_EQ(player->state, AudioPlayerState::stopped);
    // The queue's own stop, then the player's stopped report with the emptied list.
    EXPECT_EQ(events(), (QStringList{QStringLiteral("audioStop=a.m4a"), QStringLiteral("audioStop=")}));
    queue->add({QStringLiteral("c.m4a")});
    EXPECT_EQ(queue->current().path, QStringLiteral("c.m4a"));
    EXPECT_EQ(player->calls.last(), QStringLiteral("play:c.m4a"));
}

TEST_F(PlayQueue, ResumeAndSourcesReachThePlayer) {
    queue->add({QStringLiteral("a.m4a")});
    queue->pause();
    queue->resume();
    queue->setSourceUrl(QUrl(QStringLiteral("https://example.invalid/x.mp3")));
    queue->setSourceDeviceFile(QStringLiteral("/tmp/y.m4a"));
    EXPECT_EQ(player->calls, (QStringList{QStringLiteral("play:a.m4a"), QStringLiteral("pause"),
                                          QStringLiteral("resume"), QStringLiteral("url:https://example.invalid/x.mp3"),
                                          QStringLiteral("file:/tmp/y.m4a")}));
    EXPECT_EQ(queue->state(), AudioPlayQueue::State::playing);
}

TEST(AudioClock, Format) {
    EXPECT_EQ(AudioRecord::formatClock(0), QStringLiteral("00 : 00 : 00"));
    EXPECT_EQ(AudioRecord::formatClock(3725), QStringLiteral("01 : 02 : 05"));
    EXPECT_EQ(AudioRecord::formatClock(59), QStringLiteral("00 : 00 : 59"));
}

TEST(ListeningBars, MoveBetweenTenAndThirty) {
    for (int i = 0; i < 5; ++i) {
        for (double v = 0; v <= 1.0; v += 0.05) {
            const double h = ListeningAnimation::barHeight(i, v);
            EXPECT_GE(h, 10);
            EXPECT_LE(h, 30);
        }
    }
    EXPECT_DOUBLE_EQ(ListeningAnimation::barHeight(0, 0.5), 30);
}

class Recorder : public testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        window.resize(800, 600);
        window.show();
        auto fake = std::make_unique<test::FakeAudioRecording>();
        recording = fake.get();
        AudioRecord::Callbacks callbacks;
        callbacks.onStart = [this](const QString& name) { started << name; };
        callbacks.onCancel = [this] { ++cancelled; };
        callbacks.onComplete = [this](const QString& path, int seconds) { completed << qMakePair(path, seconds); };
        view = new AudioRecord(std::move(fake), callbacks, clock, folder.path(), &window);
        view->show();
    }
    QToolButton* button(const char* name) { return view->findChild<QToolButton*>(QString::fromLatin1(name)); }
    void press(const char* name) {
        QTest::mouseClick(button(name), Qt::LeftButton);
        settle();
    }
    ConfirmDialog* openConfirm() {
        const QList<ModalOverlay*> open = ModalOverlay::openOver(&window);
        return open.isEmpty() ? nullptr : qobject_cast<ConfirmDialog*>(open.last()->dialog());
    }
    void record(int seconds) {
        press("recordStart");
        clock.advance(qint64(seconds) * 1000);
    }

    QTemporaryDir folder;
    QWidget window;
    test::FakeClock clock;
    test::FakeAudioRecording* recording = nullptr;
    AudioRecord* view = nullptr;
    QStringList started;
    int cancelled = 0;
    QList<QPair<QString, int>> completed;
    EventRecorder toasts{{QStringLiteral("toast")}};
};

TEST_F(Recorder, RecordsWithTheFixedSettingsAndCountsSeconds) {
    EXPECT_EQ(view->statusText(), QStringLiteral("待开始"));
    record(3);
    ASSERT_TRUE(recording->config);
    EXPECT_EQ(recording->config->sampleRate, 44100);
    EXPECT_EQ(recording->config->numChannels, 1);
    EXPECT_EQ(recording->config->bitRate, 128000);
    EXPECT_TRUE(recording->path.startsWith(folder.path()));
    EXPECT_TRUE(recording->path.endsWith(QStringLiteral(".m4a")));
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(recording->path.endsWith(started.first()));
    EXPECT_EQ(view->statusText(), QStringLiteral("录音中"));
    EXPECT_EQ(view->clockText(), QStringLiteral("00 : 00 : 03"));
    press("recordPause");
    EXPECT_EQ(view->statusText(), QStringLiteral("准备中"));
    clock.advance(5000);
    EXPECT_EQ(view->seconds(), 3);
    press("recordResume");
    clock.advance(1000);
    EXPECT_EQ(view->seconds(), 4);
}

TEST_F(Recorder, WithoutPermissionTheCounterRunsButNothingRecords) {
    recording->permission = false;
    record(1);
    EXPECT_EQ(view->recordState(), plat::RecordState::stop);
    EXPECT_EQ(view->statusText(), QStringLiteral("已暂停"));
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(Recorder, UnsupportedEncoderIsToldAndNothingStarts) {
    recording->encoderSupported = false;
    record(0);
    EXPECT_EQ(toasts.lines(), QStringList{QStringLiteral("toast=不支持aacLc编码")});
    EXPECT_FALSE(recording->config);
}

TEST_F(Recorder, ShortRecordingMayContinueOrBeGivenUp) {
    record(19);
    press("recordStop");
    ConfirmDialog* dialog = openConfirm();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("继续"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(view->recordState(), plat::RecordState::record);
    press("recordStop");
    dialog = openConfirm();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);  // 放弃
    settle();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(toasts.lines(), QStringList{QStringLiteral("toast=取消录音")});
    clock.advance(5000);
    EXPECT_TRUE(completed.isEmpty());
}

TEST_F(Recorder, NormalStopHandsTheFileOverAfterTwoSeconds) {
    record(20);
    press("recordStop");
    ConfirmDialog* dialog = openConfirm();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("结束"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(view->clockText(), QStringLiteral("00 : 00 : 00"));
    clock.advance(1999);
    settle();
    EXPECT_TRUE(completed.isEmpty());
    clock.advance(1);
    settle();
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed.first().second, 20);
    EXPECT_TRUE(QFile::exists(completed.first().first));
}

TEST_F(Recorder, FileIsHandedOverWhenThePanelGoesDuringThePause) {
    record(25);
    press("recordStop");
    ConfirmDialog* dialog = openConfirm();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    settle();
    delete view;
    clock.advance(2000);
    settle();
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed.first().second, 25);
}

TEST_F(Recorder, LostFileIsReported) {
    record(21);
    recording->loseFile = true;
    press("recordStop");
    ConfirmDialog* dialog = openConfirm();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    settle();
    clock.advance(3000);
    EXPECT_EQ(toasts.lines(), QStringList{QStringLiteral("toast=录音失败")});
    EXPECT_TRUE(completed.isEmpty());
}

TEST_F(Recorder, RemovingThePanelDuringARecordingReleasesTheRecorderWithoutCallbacks) {
    bool destroyed = false;
    recording->destroyed = &destroyed;
    record(30);
    delete view;
    clock.advance(5000);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(completed.isEmpty());
    EXPECT_EQ(cancelled, 0);
}

}  // namespace
}  // namespace qd::framework
