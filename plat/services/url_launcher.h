#pragma once

#include "plat/platform_service.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

namespace qd::plat {

// Opens a URL with the desktop's handler (browser, mail client, file viewer). Only the schemes of
// canLaunch() are handed over; anything else is refused, so a stored or received text cannot start
// an arbitrary handler.
class UrlLauncher : public PlatformService {
public:
    static bool isLaunchableScheme(const QUrl& url);
    bool canLaunch(const QUrl& url) const { return isLaunchableScheme(url); }
    virtual QCoro::Task<bool> launch(QUrl url) = 0;
};

}  // namespace qd::plat
