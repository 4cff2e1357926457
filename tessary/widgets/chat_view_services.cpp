#include "tessary/widgets/chat_view_services.h"

#include "framework/core/uncaught_error.h"
#include "plat/services/url_launcher.h"
#include "tessary/core/task/models/workspace_file.h"
#include "tessary/widgets/parts/read_only_file_page.h"

#include <QUrl>

namespace qd::tessary {

ChatViewServices& chatViewServices() {
    static ChatViewServices services;
    return services;
}

namespace {

bool launch(const QUrl& url) {
    plat::UrlLauncher* launcher = chatViewServices().urlLauncher;
    if (launcher == nullptr || !launcher->canLaunch(url)) {
        return false;
    }
    framework::detachTask(launcher->launch(url), QStringLiteral("opening an attachment"));
    return true;
}

}  // namespace

bool openWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        return false;
    }
    return launch(url);
}

bool openLocalFileExternally(const QString& path) {
    const auto canonical = permittedLocalFile(path, chatViewServices().localAccess);
    return canonical && launch(QUrl::fromLocalFile(*canonical));
}

void showFilePreview(QWidget* context, const WorkspaceFile& file) {
    if (const auto& hook = chatViewServices().showFilePreview) {
        hook(context, file);
        return;
    }
    ReadOnlyFilePage::show(context, file);
}

}  // namespace qd::tessary
