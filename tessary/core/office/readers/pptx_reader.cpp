#include "tessary/core/office/readers/pptx_reader.h"

#include "tessary/core/office/office_file_exception.h"

#include <QRegularExpression>

#include <algorithm>

namespace qd::tessary {

namespace {

constexpr auto kDotAll = QRegularExpression::DotMatchesEverythingOption;

QString joinedRuns(QStringView xml, QStringView separator) {
    static const QRegularExpression run(QStringLiteral(R"re(<a:t[^>]*>([^<]*)</a:t>)re"), kDotAll);
    QString text;
    for (const QRegularExpressionMatch& match : run.globalMatch(xml)) {
        text += OfficeReader::decodeXmlEntities(match.captured(1));
        text += separator;
    }
    return text;
}

QString trimmedEnd(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    text.truncate(end);
    return text;
}

}  // namespace

PptxContent PptxReader::readFile(const QString& path) const {
    return readBytes(readWholeFile(path), path);
}

PptxContent PptxReader::readBytes(QByteArray bytes, const QString& path) const {
    return guarded("Failed to read PPTX file", path, [&] {
        const std::unique_ptr<OfficeArchive> archive = extractArchive(std::move(bytes));
        if (!getFileContent(*archive, QStringLiteral("ppt/presentation.xml"))) {
            throw OfficeFileException(QStringLiteral("Invalid PPTX: missing ppt/presentation.xml"), path);
        }
        QStringList names;
        for (const QString& name : listFiles(*archive, QStringLiteral("ppt/slides/"))) {
            if (name.contains(QLatin1String("slide")) && !name.contains(QLatin1String("Layout")) &&
                !name.contains(QLatin1String("Master"))) {
                names.append(name);
            }
        }
        std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return extractSlideNumber(a) < extractSlideNumber(b);
        });
        PptxContent content;
        for (const QString& name : names) {
            const std::optional<QString> xml = getFileContent(*archive, name);
            if (!xml) {
                continue;
            }
            PptxSlide slide;
            slide.shapes = parseTextShapes(*xml);
            QString notesName = name;
            if (const qsizetype dirAt = notesName.indexOf(QLatin1String("ppt/slides/")); dirAt >= 0) {
                notesName.replace(dirAt, 11, QStringLiteral("ppt/notesSlides/"));
            }
            const qsizetype slideAt = notesName.indexOf(QLatin1String("slide"));
            if (slideAt >= 0) {
                notesName.replace(slideAt, 5, QStringLiteral("notesSlide"));
            }
            if (const std::optional<QString> notes = getFileContent(*archive, notesName)) {
                slide.notes = extractNotes(*notes);
            }
            content.slides.append(std::move(slide));
        }
        return content;
    });
}

int PptxReader::extractSlideNumber(const QString& partName) {
    static const QRegularExpression number(QStringLiteral(R"re(slide(\d+)\.xml)re"));
    const QRegularExpressionMatch match = number.match(partName);
    return match.hasMatch() ? match.capturedView(1).toInt() : 0;
}

QList<PptxTextShape> PptxReader::parseTextShapes(const QString& slideXml) {
    static const QRegularExpression body(QStringLiteral(R"re(<p:txBody[^>]*>(.*?)</p:txBody>)re"), kDotAll);
    static const QRegularExpression paragraph(QStringLiteral(R"re(<a:p[^>]*>(.*?)</a:p>)re"), kDotAll);
    QList<PptxTextShape> shapes;
    for (const QRegularExpressionMatch& match : body.globalMatch(slideXml)) {
        QString text;
        for (const QRegularExpressionMatch& para : paragraph.globalMatch(match.capturedView(1))) {
            text += joinedRuns(para.capturedView(1), QStringView());
            text += u'\n';
        }
        text = trimmedEnd(std::move(text)).trimmed();
        if (!text.isEmpty()) {
            // Kept for the document's life: without the room it grew into.
            text.squeeze();
            shapes.append(PptxTextShape{std::move(text)});
        }
    }
    return shapes;
}

QString PptxReader::extractNotes(const QString& notesXml) {
    QString notes = joinedRuns(notesXml, u" ").trimmed();
    notes.squeeze();
    return notes;
}

}  // namespace qd::tessary
