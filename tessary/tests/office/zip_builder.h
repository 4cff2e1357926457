#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Builds a ZIP archive in memory from named parts, with libzip; the test and benchmark fixtures of
// the office readers.

namespace qd::tessary::officetest {

using Parts = QList<std::pair<QString, QByteArray>>;

// Deflated unless `stored`.
QByteArray zipOf(const Parts& parts, bool stored = false);

// Minimal valid packages around the given main parts.
QByteArray docxOf(const QByteArray& documentXml, const QByteArray& stylesXml = {}, const QByteArray& coreXml = {});
QByteArray xlsxOf(const QByteArray& workbookXml, const Parts& sheets, const QByteArray& sharedStringsXml = {});
QByteArray pptxOf(const Parts& slidesAndNotes);

QByteArray wordParagraph(const QString& text, const QString& style = {});
QByteArray workbookWithSheets(const QStringList& names);

}  // namespace qd::tessary::officetest
