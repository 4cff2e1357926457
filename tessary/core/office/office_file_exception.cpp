#include "tessary/core/office/office_file_exception.h"

namespace qd::tessary {

OfficeFileException::OfficeFileException(QString message, std::optional<QString> filePath,
                                         std::optional<QString> cause)
    : message_(std::move(message)), filePath_(std::move(filePath)), cause_(std::move(cause)) {
    what_ = toString().toStdString();
}

QString OfficeFileException::toString() const {
    QString text = QStringLiteral("OfficeFileException: ") + message_;
    if (filePath_) {
        text += QStringLiteral(" (file: ") + *filePath_ + u')';
    }
    if (cause_) {
        text += QStringLiteral(" - caused by: ") + *cause_;
    }
    return text;
}

}  // namespace qd::tessary
