#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qd::tessary {

// The text of a PDF's pages, line by line without blank lines; none when the document cannot be
// opened or holds no text. Poppler lives in a module beside the application library
// (kPdfTextModule), whose entry kPdfTextEntry gives this reader.
using PdfTextReader = std::optional<QString> (*)(const QByteArray& bytes);
inline constexpr const char* kPdfTextModule = "libqd_pdf_text.so";
inline constexpr const char* kPdfTextEntry = "qd_pdf_text_reader";

}  // namespace qd::tessary
