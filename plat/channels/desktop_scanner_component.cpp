#include "plat/channels/desktop_scanner_component.h"

#include "plat/channels/channel_names.h"
#include "plat/channels/native_channels.h"

#include <QPointer>
#include <QTimer>

namespace qd::plat {
namespace {

QCoro::Task<ChannelValue> answerScannerCall(QPointer<DesktopScannerComponent> component,
                                            NativeChannels* channels, QString method, bool devicesListened) {
    if (method == QLatin1String("getScanners")) {
        // Discovery results arrive on the event channel, after the call has answered.
        if (devicesListened) {
            QTimer::singleShot(0, component, [channels] {
                channels->sendEvent(QString::fromLatin1(channels::kDesktopScannerDevices),
                                    ChannelValue::array());
            });
        }
        co_return true;
    }
    if (method == QLatin1String("initiateScan")) {
        co_return false;
    }
    throw MissingPluginError(method, QString::fromLatin1(channels::kDesktopScanner));
}

}  // namespace

DesktopScannerComponent::DesktopScannerComponent(NativeChannels& channels) : channels_(channels) {
    channels_.setEventSource(QString::fromLatin1(channels::kDesktopScannerDevices),
                             [this](bool listening) { devicesListened_ = listening; });
    channels_.setMethodHandler(
        QString::fromLatin1(channels::kDesktopScanner), [this](QString method, ChannelValue) {
            return answerScannerCall(QPointer(this), &channels_, std::move(method), devicesListened_);
        });
}

DesktopScannerComponent::~DesktopScannerComponent() {
    channels_.setMethodHandler(QString::fromLatin1(channels::kDesktopScanner), {});
    channels_.setEventSource(QString::fromLatin1(channels::kDesktopScannerDevices), {});
}

}  // namespace qd::plat
