#pragma once

#include "plat/platform_service.h"

#include <QObject>

namespace qd::plat {

class NativeChannels;

// Our stand-in for the host's native scanner component. It serves the scanner channel protocol
// on a machine without scanner drivers: discovery starts and reports an empty list, and a scan
// never starts.
class DesktopScannerComponent final : public QObject, public PlatformService {
    Q_OBJECT
public:
    explicit DesktopScannerComponent(NativeChannels& channels);
    ~DesktopScannerComponent() override;

private:
    NativeChannels& channels_;
    bool devicesListened_ = false;
};

}  // namespace qd::plat
