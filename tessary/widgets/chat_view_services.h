#pragma once

#include "tessary/widgets/parts/attachment_view_model.h"

#include <QString>

#include <functional>

class QWidget;

namespace qd::plat {
class UrlLauncher;
}

namespace qd::tessary {

struct WorkspaceFile;

// What the chat views reach outside themselves, set once by the application (tests set their own).
struct ChatViewServices {
    // Opens web addresses in the desktop's browser; none: links and remote files do not open.
    plat::UrlLauncher* urlLauncher = nullptr;
    // Shows a workspace file on a page over the window of `context`. The default shows a read-only
    // text page; the file preview replaces it.
    std::function<void(QWidget* context, const WorkspaceFile& file)> showFilePreview;
    // Which local files may be shown and opened (default: the attachment access policy's folders).
    LocalPathAccess localAccess = defaultLocalPathAccess();
};

ChatViewServices& chatViewServices();

// Hands an http(s) address to the URL launcher; any other scheme is refused. Returns whether it
// was handed over.
bool openWebAddress(const QString& address);
// Hands a local file to the desktop's default application, only when it lies inside the permitted
// folders (links followed). Returns whether it was handed over.
bool openLocalFileExternally(const QString& path);
// Shows `file` through the preview hook (the read-only page when none is set).
void showFilePreview(QWidget* context, const WorkspaceFile& file);

}  // namespace qd::tessary
