// The PDF text reader, built as a module of its own (libqd_pdf_text.so) and loaded with the first
// PDF attachment.
#include "tessary/core/logging.h"
#include "tessary/core/office/pdf_text.h"

#include <QRegularExpression>
#include <QStringList>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <memory>

namespace qd::tessary {

namespace {

std::optional<QString> readPdfTextWithPoppler(const QByteArray& bytes) {
    // The library reports damaged files on stderr; the caller reports what matters.
    poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
    try {
        const std::unique_ptr<poppler::document> document(
            poppler::document::load_from_raw_data(bytes.constData(), int(bytes.size())));
        if (!document || document->is_locked()) {
            qCWarning(lcTessary) << "Failed to extract PDF attachment text: the document cannot be opened";
            return std::nullopt;
        }
        QStringList lines;
        for (int i = 0; i < document->pages(); ++i) {
            const std::unique_ptr<poppler::page> page(document->create_page(i));
            if (!page) {
                continue;
            }
            const poppler::byte_array utf8 = page->text().to_utf8();
            const QString pageText = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
            for (const QString& line : pageText.split(u'\n')) {
                const QString trimmed = line.trimmed();
                if (!trimmed.isEmpty()) {
                    lines.append(trimmed);
                }
            }
        }
        static const QRegularExpression spaceBeforeBreak(QStringLiteral(R"(\s+\n)"));
        const QString text = lines.join(u'\n').replace(spaceBeforeBreak, QStringLiteral("\n")).trimmed();
        return text.isEmpty() ? std::nullopt : std::optional(text);
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote()
            << "Failed to extract PDF attachment text: " + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

}  // namespace

}  // namespace qd::tessary

extern "C" __attribute__((visibility("default"))) qd::tessary::PdfTextReader qd_pdf_text_reader() {
    return &qd::tessary::readPdfTextWithPoppler;
}
