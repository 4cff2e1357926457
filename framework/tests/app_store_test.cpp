#include "framework/stores/app_store.h"

#include "framework/stores/frame_scope.h"
#include "testing/fake_clock.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace qd::framework {
namespace {

using test::FakeClock;

const QString kHeader = QStringLiteral("\n ----- [");

// 2024-03-05 08:07:06.042 local time, whatever the machine's time zone.
qint64 sampleLocalTimeMs() {
    return QDateTime(QDate(2024, 3, 5), QTime(8, 7, 6, 42)).toMSecsSinceEpoch();
}

QString entryAt(const QString& timestamp, const QString& text) {
    return kHeader + timestamp + QStringLiteral("] ----- \n ") + text;
}

TEST(AppStore, AppendLogAddsOneTimestampedEntry) {
    FakeClock clock(sampleLocalTimeMs());
    AppStore store(clock);
    int notifications = 0;
    auto sub = observe(store.logs(), nullptr, [&] { ++notifications; });

    store.appendLog("HTTP 500 /user/list");
    EXPECT_EQ(store.logs().get(), entryAt("2024-03-05 08:07:06.042", "HTTP 500 /user/list"));
    EXPECT_EQ(notifications, 1);
}

TEST(AppStore, AppendLogTakesTextsUpTo10000Characters) {
    struct Case {
        const char* name;
        QString text;
        bool appended;
    };
    const Case cases[] = {
        {"empty text", QString(), false},
        {"10000 characters", QString(10000, u'x'), true},
        {"10001 characters", QString(10001, u'x'), false},
        {"one character", QStringLiteral("x"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock(sampleLocalTimeMs());
        AppStore store(clock);
        store.appendLog("before");
        const QString before = store.logs().get();
        store.appendLog(c.text);
        if (c.appended) {
            EXPECT_TRUE(store.logs().get() == before + entryAt("2024-03-05 08:07:06.042", c.text));
        } else {
            EXPECT_EQ(store.logs().get(), before);
        }
    }
}

TEST(AppStore, EntriesFollowInCallOrderAndTheTextStartsWithALineBreak) {
    FakeClock clock(sampleLocalTimeMs());
    AppStore store(clock);
    store.appendLog("first");
    clock.advance(1001);
    store.appendLog("second");
    EXPECT_EQ(store.logs().get(),
              entryAt("2024-03-05 08:07:06.042", "first") + entryAt("2024-03-05 08:07:07.043", "second"));

    store.clearLogs();
    EXPECT_EQ(store.logs().get(), "");
    store.appendLog("after clearing");
    EXPECT_TRUE(store.logs().get().startsWith(kHeader));
    EXPECT_TRUE(store.logs().get().endsWith("after clearing"));
}

// A long run must not grow the text without bound: past the cap the oldest entries go, whole.
TEST(AppStore, LogTextDropsTheOldestEntriesPastTheCap) {
    FakeClock clock(sampleLocalTimeMs());
    AppStore store(clock);
    // Each text also carries the entry header, so a cut that searched for headers would land
    // inside an entry.
    auto textOf = [](int i) {
        return QStringLiteral("%1%2")
            .arg(i, 5, 10, QChar(u'0'))
            .arg(kHeader)
            .leftJustified(10000, QChar(char16_t(u'a' + i % 26)));
    };
    const QString oneEntry = entryAt("2024-03-05 08:07:06.042", textOf(0));
    const qsizetype entriesThatFit = AppStore::kMaxLogChars / oneEntry.size();
    const int total = int(entriesThatFit) + 20;
    for (int i = 0; i < total; ++i) {
        store.appendLog(textOf(i));
    }

    QString expected;
    for (int i = total - int(entriesThatFit); i < total; ++i) {
        expected += entryAt("2024-03-05 08:07:06.042", textOf(i));
    }
    EXPECT_LE(store.logs().get().size(), AppStore::kMaxLogChars);
    EXPECT_EQ(store.logs().get().size(), expected.size());
    EXPECT_TRUE(store.logs().get() == expected) << "the newest entries, whole and in order";

    // Clearing starts the count afresh.
    store.clearLogs();
    store.appendLog("short");
    EXPECT_EQ(store.logs().get(), entryAt("2024-03-05 08:07:06.042", "short"));
}

TEST(AppStore, ShowNavBarChangesAtOnceOutsideAFrame) {
    FakeClock clock;
    AppStore store(clock);
    store.setShowNavBar(false);
    EXPECT_FALSE(store.showNavBar().get());
}

TEST(AppStore, ShowNavBarSetDuringAFrameChangesAfterItInCallOrder) {
    FakeClock clock;
    AppStore store(clock);
    QList<bool> seen;
    auto sub = observe(store.showNavBar(), nullptr, [&] { seen << store.showNavBar().get(); });
    {
        FrameScope frame;
        store.setShowNavBar(false);
        {
            FrameScope nested;
            store.setShowNavBar(true);
            store.setShowNavBar(false);
        }
        EXPECT_TRUE(store.showNavBar().get()) << "unchanged until the outermost frame ends";
        EXPECT_TRUE(seen.isEmpty());
    }
    EXPECT_FALSE(store.showNavBar().get());
    EXPECT_EQ(seen, (QList<bool>{false, true, false}));
}

// The change is queued until the frame ends; by then its store is gone. It must not land anywhere:
// not in the store made next (which the allocator commonly places where the old one was), and not
// in freed memory. A live store's change queued beside it still applies.
TEST(AppStore, ADeferredChangeOfADestroyedStoreIsDropped) {
    FakeClock clock;
    AppStore survivor(clock);
    std::unique_ptr<AppStore> successor;
    int successorNotifications = 0;
    Subscription subscription;
    {
        FrameScope frame;
        auto doomed = std::make_unique<AppStore>(clock);
        doomed->setIsSmallScreen(false);
        survivor.setIsSmallScreen(false);
        doomed.reset();
        successor = std::make_unique<AppStore>(clock);
        subscription = observe(successor->isSmallScreen(), nullptr, [&] { ++successorNotifications; });
    }
    EXPECT_FALSE(survivor.isSmallScreen().get()) << "the frame applied the live store's change";
    EXPECT_TRUE(successor->isSmallScreen().get()) << "the dropped change reached another store";
    EXPECT_EQ(successorNotifications, 0);
}

TEST(AppStore, IsDesktopFollowsTheScreenSizeFlag) {
    FakeClock clock;
    AppStore store(clock);
    EXPECT_FALSE(store.isDesktop()) << "before the shell's first build";
    {
        FrameScope frame;
        store.setIsSmallScreen(false);
        EXPECT_FALSE(store.isDesktop());
    }
    EXPECT_TRUE(store.isDesktop());
}

TEST(AppStore, PlainSettersChangeTheirFields) {
    FakeClock clock;
    AppStore store(clock);
    FrameScope frame;  // only the two sidebar/screen flags wait for the frame
    store.setTabIndex(3);
    store.setNetWorkEnabled(false);
    store.setKeyboardVisible(true);
    EXPECT_EQ(store.tabIndex().get(), 3);
    EXPECT_FALSE(store.networkEnabled().get());
    EXPECT_TRUE(store.keyboardVisible().get());
}

TEST(AppStore, DescriptionListsTheObservablesInDeclarationOrder) {
    FakeClock clock(sampleLocalTimeMs());
    AppStore store(clock);
    store.appendLog("x");
    store.setTabIndex(2);
    store.setShowNavBar(false);
    store.setIsSmallScreen(false);
    store.setKeyboardVisible(true);
    store.setNetWorkEnabled(false);
    EXPECT_EQ(store.description(), "logs: " + entryAt("2024-03-05 08:07:06.042", "x") +
                                       ",\nupdateChecked: false,\ntabIndex: 2,\nshowNavBar: false,\n"
                                       "sidebarIconOnly: false,\nisSmallScreen: false,\n"
                                       "keyboardVisible: true,\nnetworkEnabled: false,\n"
                                       "isVirtualMode: false\n    ");
}

}  // namespace
}  // namespace qd::framework
