#include "plat/qt/desktop_url_launcher.h"

#include "plat/logging.h"

#include <QDesktopServices>

namespace qd::plat {

QCoro::Task<bool> DesktopUrlLauncher::launch(QUrl url) {
    if (!canLaunch(url)) {
        qCWarning(lcPlat) << "Refused to open a URL with scheme" << url.scheme();
        co_return false;
    }
    co_return QDesktopServices::openUrl(url);
}

}  // namespace qd::plat
