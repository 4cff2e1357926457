#pragma once

#include <QString>

#include <memory>

namespace qd::tessary {

struct OfficeContent;

enum class OfficeFileType { docx, xlsx, pptx, unknown };

// The type from the text after the path's last "."; `unknown` without one.
OfficeFileType officeFileTypeFromPath(const QString& path);
// Lower-cased, every "." removed: "docx", "xlsx", "pptx", else `unknown`.
OfficeFileType officeFileTypeFromExtension(QString extension);
QString officeFileTypeName(OfficeFileType type);

// The one entry point to the office readers: reads a .docx, .xlsx or .pptx file and renders it as
// Markdown-like text for a model. Stateless and cheap; failures are OfficeFileException.
class OfficeFileHandler {
public:
    // The longest text `extractForAI` gives; a larger document fails naming the limit.
    static constexpr qsizetype kMaxExtractedText = qsizetype(64) * 1024 * 1024;

    // UnsupportedOfficeFileTypeException for other extensions.
    std::unique_ptr<OfficeContent> readFile(const QString& path) const;
    QString extractForAI(const QString& path) const;
    // The text form of content read from `path`.
    static QString renderForAI(const QString& path, const OfficeContent& content);
};

}  // namespace qd::tessary
