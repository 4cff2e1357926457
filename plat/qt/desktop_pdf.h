#pragma once

#include "plat/services/device_services.h"
#include "plat/services/file_dialogs.h"

#include <memory>

namespace qd::plat {

// Sharing a PDF on the desktop means saving it where the user chooses.
class DesktopPdfPrinting final : public PdfPrinting {
public:
    explicit DesktopPdfPrinting(std::shared_ptr<FilePicker> picker) : picker_(std::move(picker)) {}
    QCoro::Task<bool> sharePdf(QByteArray pdf, QString fileName) override;

private:
    std::shared_ptr<FilePicker> picker_;
};

// Opens PDF files in the desktop's own viewer.
class DesktopPdfViewer final : public PdfViewer {
public:
    QCoro::Task<bool> openFile(QString path) override;
};

}  // namespace qd::plat
