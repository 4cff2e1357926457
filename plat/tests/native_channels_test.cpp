#include "plat/channels/native_channels.h"
#include "plat/channels/channel_names.h"
#include "plat/channels/desktop_scanner_component.h"

#include <QSignalSpy>
#include <QTest>

#include "testing/run_task.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace {

using namespace qd::plat;

TEST(NativeChannels, BiosignalAndAnalysisChannelsHaveNoHandlerOnThisHost) {
    NativeChannels channels;
    for (const char* channel : {channels::kBiosignal, channels::kSignalAnalysis}) {
        SCOPED_TRACE(channel);
        try {
            qd::test::runTask(channels.invokeMethod(QString::fromLatin1(channel), "start"));
            FAIL() << "expected MissingPluginError";
        } catch (const MissingPluginError& error) {
            EXPECT_EQ(error.channel(), QString::fromLatin1(channel));
        }
    }
}

TEST(NativeChannels, EventSourceIsToldWhenListenersComeAndGo) {
    NativeChannels channels;
    QList<bool> hooks;
    channels.setEventSource("events", [&](bool listening) { hooks.append(listening); });
    const int first = channels.listen("events", [](const ChannelValue&) {});
    const int second = channels.listen("events", [](const ChannelValue&) {});
    channels.cancel(first);
    channels.cancel(second);
    EXPECT_EQ(hooks, (QList<bool>{true, false}));
}

TEST(NativeChannels, ListenerMayCancelItselfDuringAnEvent) {
    NativeChannels channels;
    int calls = 0;
    int id = 0;
    id = channels.listen("events", [&](const ChannelValue&) {
        ++calls;
        channels.cancel(id);
    });
    channels.sendEvent("events", 1);
    channels.sendEvent("events", 2);
    EXPECT_EQ(calls, 1);
}

TEST(DesktopScannerComponent, DiscoveryStartsAndReportsNoScanners) {
    NativeChannels channels;
    DesktopScannerComponent component(channels);
    QList<ChannelValue> deviceEvents;
    channels.listen(channels::kDesktopScannerDevices,
                    [&](const ChannelValue& event) { deviceEvents.append(event); });

    const ChannelValue started =
        qd::test::runTask(channels.invokeMethod(channels::kDesktopScanner, "getScanners"));
    EXPECT_EQ(started, ChannelValue(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !deviceEvents.isEmpty(); }, 1000));
    ASSERT_EQ(deviceEvents.size(), 1);
    EXPECT_EQ(deviceEvents.first(), ChannelValue::array());

    const ChannelValue scanning = qd::test::runTask(
        channels.invokeMethod(channels::kDesktopScanner, "initiateScan", ChannelValue{{"scannerName", "x"}}));
    EXPECT_EQ(scanning, ChannelValue(false));
    EXPECT_THROW(qd::test::runTask(channels.invokeMethod(channels::kDesktopScanner, "eject")),
                 MissingPluginError);
}

TEST(DesktopScannerComponent, UnregistersWhenDestroyed) {
    NativeChannels channels;
    { DesktopScannerComponent component(channels); }
    EXPECT_FALSE(channels.hasMethodHandler(channels::kDesktopScanner));
}

}  // namespace
