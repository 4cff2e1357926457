#pragma once

#include "plat/services/url_launcher.h"

namespace qd::plat {

class DesktopUrlLauncher final : public UrlLauncher {
public:
    QCoro::Task<bool> launch(QUrl url) override;
};

}  // namespace qd::plat
