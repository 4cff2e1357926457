#include "plat/services/url_launcher.h"

#include <QSet>

namespace qd::plat {

bool UrlLauncher::isLaunchableScheme(const QUrl& url) {
    static const QSet<QString> schemes{QStringLiteral("http"), QStringLiteral("https"),
                                       QStringLiteral("mailto"), QStringLiteral("tel"),
                                       QStringLiteral("file")};
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

}  // namespace qd::plat
