#include "plat/qt/desktop_pdf.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace qd::plat {

QCoro::Task<bool> DesktopPdfPrinting::sharePdf(QByteArray pdf, QString fileName) {
    FileDialogOptions options;
    options.suggestedName = fileName;
    options.typeGroups = {{QStringLiteral("PDF"), {QStringLiteral("pdf")}}};
    const auto target = co_await picker_->saveFile(options);
    if (!target) {
        co_return false;
    }
    QSaveFile file(*target);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit()) {
        throw PlatformError(QStringLiteral("Cannot save %1: %2").arg(*target, file.errorString()));
    }
    co_return true;
}

QCoro::Task<bool> DesktopPdfViewer::openFile(QString path) {
    if (!QFileInfo(path).isFile()) {
        co_return false;
    }
    co_return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace qd::plat
