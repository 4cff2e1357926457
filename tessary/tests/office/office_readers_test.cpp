#include "tessary/core/office/office_content.h"
#include "tessary/core/office/office_file_exception.h"
#include "tessary/core/office/office_file_handler.h"
#include "tessary/core/office/readers/docx_reader.h"
#include "tessary/core/office/readers/pptx_reader.h"
#include "tessary/core/office/readers/xlsx_reader.h"
#include "tessary/tests/office/zip_builder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using namespace officetest;

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QString failureOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const OfficeFileException& error) {
        return error.toString();
    }
    return QStringLiteral("(no failure)");
}

TEST(OfficeFileType, FromPathByExtension) {
    EXPECT_EQ(officeFileTypeFromPath(QStringLiteral("REPORT.DOCX")), OfficeFileType::docx);
    EXPECT_EQ(officeFileTypeFromPath(QStringLiteral("a/b.c/sheet.xlsx")), OfficeFileType::xlsx);
    EXPECT_EQ(officeFileTypeFromPath(QStringLiteral("deck.pptx")), OfficeFileType::pptx);
    EXPECT_EQ(officeFileTypeFromPath(QStringLiteral("notes.txt")), OfficeFileType::unknown);
    EXPECT_EQ(officeFileTypeFromPath(QStringLiteral("README")), OfficeFileType::unknown);
    const OfficeFileHandler handler;
    EXPECT_EQ(failureOf([&] { handler.readFile(QStringLiteral("notes.txt")); }),
              QStringLiteral("OfficeFileException: Unsupported Office file type: .txt"));
    EXPECT_EQ(failureOf([&] { handler.readFile(QStringLiteral("README")); }),
              QStringLiteral("OfficeFileException: Unsupported Office file type: "));
}

TEST(OfficeReader, DecodesEachReferenceOnce) {
    EXPECT_EQ(OfficeReader::decodeXmlEntities(QStringLiteral("A &amp; B")), QStringLiteral("A & B"));
    EXPECT_EQ(OfficeReader::decodeXmlEntities(QStringLiteral("&amp;lt;")), QStringLiteral("&lt;"));
    EXPECT_EQ(OfficeReader::decodeXmlEntities(QStringLiteral("a&#9;b&lt;&quot;&apos;&gt;")),
              QStringLiteral("a\tb<\"'>"));
    EXPECT_EQ(OfficeReader::decodeXmlEntities(QStringLiteral("x&#160;y")), QStringLiteral("x&#160;y"));
}

TEST(OfficeReader, TagContentInOrderUntilAnUnclosedTag) {
    EXPECT_EQ(OfficeReader::extractTagContent(
                  QStringLiteral("<dc:title>One</dc:title><x/><dc:title a=\"1\">T&amp;wo</dc:title><dc:title>open"),
                  QStringLiteral("dc:title")),
              (QStringList{QStringLiteral("One"), QStringLiteral("T&wo")}));
}

TEST(OfficeFileHandler, FailuresNameTheirCause) {
    QTemporaryDir dir;
    const OfficeFileHandler handler;
    const QString missing = dir.filePath(QStringLiteral("gone.docx"));
    EXPECT_EQ(failureOf([&] { handler.extractForAI(missing); }),
              QStringLiteral("OfficeFileException: File not found (file: %1)").arg(missing));
    const QString notZip = writeFile(dir, QStringLiteral("plain.xlsx"), "just some text, not an archive");
    const QString text = failureOf([&] { handler.extractForAI(notZip); });
    EXPECT_TRUE(text.startsWith(QStringLiteral("OfficeFileException: Failed to extract ZIP archive - caused by: ")))
        << text.toStdString();
    const QString noDocument = writeFile(dir, QStringLiteral("empty.docx"), zipOf({{"other.xml", "<x/>"}}));
    EXPECT_EQ(failureOf([&] { handler.extractForAI(noDocument); }),
              QStringLiteral("OfficeFileException: Invalid DOCX: missing word/document.xml (file: %1)").arg(noDocument));
}

TEST(OfficeArchive, RefusesZipBombs) {
    // 64 MiB of zeros deflate to some 64 KiB: far beyond the ratio limit.
    const QByteArray zeros(64 * 1024 * 1024, '\0');
    const QByteArray bomb = zipOf({{QStringLiteral("word/document.xml"), zeros}});
    const QString ratio = failureOf([&] { DocxReader().readBytes(bomb, QStringLiteral("bomb.docx")); });
    EXPECT_TRUE(ratio.contains(QStringLiteral("compression ratio limit"))) << ratio.toStdString();

    Parts many;
    for (int i = 0; i < OfficeArchive::kMaxEntries + 1; ++i) {
        many.append({QStringLiteral("p/%1.xml").arg(i), QByteArray()});
    }
    const QString entries = failureOf([&] { XlsxReader().readBytes(zipOf(many, true), QStringLiteral("many.xlsx")); });
    EXPECT_TRUE(entries.contains(QStringLiteral("entries; the limit is 10000"))) << entries.toStdString();
}

TEST(DocxReader, HeadingsStylesTitleAndEntities) {
    const QByteArray styles =
        R"(<w:style w:type="paragraph" w:styleId="Title"><w:name w:val="Heading 1"/></w:style>)"
        R"(<w:style w:styleId="Lower"><w:name w:val="heading 3"/></w:style>)";
    const QByteArray body = wordParagraph(QStringLiteral("Intro"), QStringLiteral("Title")) +
                            wordParagraph(QStringLiteral("Second"), QStringLiteral("Heading2")) +
                            wordParagraph(QStringLiteral("Lowered"), QStringLiteral("Lower")) +
                            wordParagraph(QStringLiteral("Bare"), QStringLiteral("Heading")) +
                            wordParagraph(QStringLiteral("   ")) + wordParagraph(QStringLiteral("  A &amp; B")) +
                            "<w:tbl><w:tr><w:tc>" + wordParagraph(QStringLiteral("cell")) + "</w:tc></w:tr></w:tbl>";
    const QByteArray core = "<cp:coreProperties><dc:title>Report &lt;Q3&gt;</dc:title></cp:coreProperties>";
    const DocxContent content = DocxReader().readBytes(docxOf(body, styles, core), QStringLiteral("r.docx"));
    ASSERT_EQ(content.paragraphs.size(), 6);
    const auto expect = [&](int i, const char* text, std::optional<int> level) {
        SCOPED_TRACE(i);
        EXPECT_EQ(content.paragraphs[i].text, QString::fromUtf8(text));
        EXPECT_EQ(content.paragraphs[i].headingLevel, level);
        EXPECT_EQ(content.paragraphs[i].isHeading, level.has_value());
    };
    expect(0, "Intro", 1);
    expect(1, "Second", 2);
    expect(2, "Lowered", std::nullopt);
    expect(3, "Bare", std::nullopt);
    expect(4, "  A & B", std::nullopt);
    expect(5, "cell", std::nullopt);
    EXPECT_EQ(OfficeFileHandler::renderForAI(QStringLiteral("r.docx"), content),
              QStringLiteral("# Office File Content\nFile: r.docx\nType: docx\n\n## Report <Q3>\n\n# Intro\n\n"
                             "## Second\n\nLowered\n\nBare\n\n  A & B\n\ncell\n\n"));
}

TEST(DocxReader, HeadingStyleWithoutStylesPart) {
    const DocxContent content =
        DocxReader().readBytes(docxOf(wordParagraph(QStringLiteral("H"), QStringLiteral("Heading2"))), QString());
    ASSERT_EQ(content.paragraphs.size(), 1);
    EXPECT_EQ(content.paragraphs[0].headingLevel, 2);
    EXPECT_FALSE(content.properties.has_value());
}

TEST(XlsxReader, SharedStringsBooleansFormulasAndGaps) {
    const QByteArray shared = "<sst><si><t>first</t></si><si><r><t>rich </t></r><r><t>&amp; run</t></r></si></sst>";
    const QByteArray sheet =
        R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="3"/><c r="C1" t="b"><v>1</v></c></row>)"
        R"(<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" t="s"><v>7</v></c><c r="C2" t="b"><v>0</v></c></row>)"
        R"(<row r="3"><c r="A3"><f>SUM(1,2)</f><v>3</v></c><c r="C3" t="inlineStr"><is><t>x</t></is></c></row>)"
        R"(</sheetData></worksheet>)";
    const XlsxContent content =
        XlsxReader().readBytes(xlsxOf(workbookWithSheets({QStringLiteral("Q&amp;A 2024")}),
                                      {{QStringLiteral("xl/worksheets/sheet1.xml"), sheet}}, shared),
                               QStringLiteral("b.xlsx"));
    ASSERT_EQ(content.sheets.size(), 1);
    EXPECT_EQ(content.sheets[0].name, QStringLiteral("Q&amp;A 2024"));
    EXPECT_EQ(content.sheets[0].toPlainText(), QStringLiteral("first\t\tTRUE\nrich & run\t7\tFALSE\n3\t\t"));
    EXPECT_EQ(content.sheets[0].rows[2][0]->type, XlsxCellType::empty);
    EXPECT_EQ(content.sheets[0].rows[2][2]->type, XlsxCellType::string);
    EXPECT_EQ(content.sheets[0].rows[2][0]->toDouble(), 3.0);
}

TEST(XlsxReader, SparseGridAndPartsByPosition) {
    const QByteArray sheet = R"(<sheetData><c r="A1"><v>a</v></c><c r="C3"><v>c</v></c></sheetData>)";
    const XlsxContent content = XlsxReader().readBytes(
        xlsxOf(workbookWithSheets({QStringLiteral("One"), QStringLiteral("Empty")}),
               {{QStringLiteral("xl/worksheets/data.xml"), sheet}, {QStringLiteral("xl/worksheets/zz.xml"), "<x/>"}}),
        QString());
    ASSERT_EQ(content.sheets.size(), 2);
    EXPECT_EQ(content.sheets[0].toPlainText(), QStringLiteral("a\t\t\n\t\t\n\t\tc"));
    EXPECT_TRUE(content.sheets[1].rows.isEmpty());
    XlsxContent emptySheet;
    emptySheet.sheets.append(content.sheets[1]);
    EXPECT_EQ(OfficeFileHandler::renderForAI(QStringLiteral("e.xlsx"), emptySheet),
              QStringLiteral("# Office File Content\nFile: e.xlsx\nType: xlsx\n\n## Sheet: Empty\n\n```\n\n```\n\n"));
}

TEST(XlsxReader, FarAwayCellIsCutNotAllocated) {
    const QByteArray sheet = R"(<sheetData><c r="A1"><v>origin</v></c><c r="XFD1048576"><v>far</v></c></sheetData>)";
    const XlsxContent content = XlsxReader().readBytes(
        xlsxOf(workbookWithSheets({QStringLiteral("S")}), {{QStringLiteral("xl/worksheets/sheet1.xml"), sheet}}),
        QString());
    const XlsxSheet& cut = content.sheets.at(0);
    EXPECT_EQ(cut.rows.first().size(), XlsxReader::kMaxColumns);
    EXPECT_EQ(cut.rows.size(), XlsxReader::kMaxSlots / XlsxReader::kMaxColumns);
    ASSERT_TRUE(cut.cutNote.has_value());
    EXPECT_EQ(*cut.cutNote, QStringLiteral("[Sheet cut: it spans 1048576 rows and 16384 columns; only the first 4096 "
                                           "rows and 1024 columns are shown]"));
    EXPECT_TRUE(OfficeFileHandler::renderForAI(QString(), content).contains(*cut.cutNote));
}

// Cells are read as the pattern <c\b[^>]*?r="([A-Z]+)(\d+)"[^>]*?(?:/>|>(.*?)</c>) finds them, in rows
// that come in order and in rows that do not.
TEST(XlsxReader, CellsAsThePatternFindsThem) {
    struct Case {
        const char* name;
        const char* cells;
        const char* text;
    };
    const Case cases[] = {
        {"rows out of order", R"(<c r="A2"><v>b</v></c><c r="A1"><v>a</v></c>)", "a\nb"},
        {"row comes back", R"(<c r="A1"><v>1</v></c><c r="A2"><v>2</v></c><c r="B1"><v>3</v></c>)", "1\t3\n2\t"},
        {"later reference wins", R"(<c r="A1"><v>x</v></c><c r="A1"><v>y</v></c>)", "y"},
        {"last cell met sets the width", R"(<c r="C1"><v>c</v></c><c r="A1"><v>a</v></c>)", "a"},
        {"col is no cell", R"(<cols><col r="Z9"/></cols><cfRule r="Q4"/><c r="A1"><v>1</v></c>)", "1"},
        {"unclosed cell skipped", R"(<c r="A1"><v>1</v><c r="B1" s="2"/>)", "\t"},
        {"row 0 widens, never placed", R"(<c r="B0"><v>z</v></c><c r="A1"><v>a</v></c>)", "a\t"},
        {"value kept undecoded", R"(<c r="A1"><v>a&amp;b</v></c>)", "a&amp;b"},
        {"first well-formed reference", R"(<c xr="bad" r="B1"><v>v</v></c>)", "\tv"},
        {"row past 64 bits reads as 1", R"(<c r="A99999999999999999999"><v>n</v></c>)", "n"},
        {"formula after the value", R"(<c r="A1"><v>1</v><f>A2</f></c>)", "1"},
        {"value holding '>'", R"(<c r="A1"><v>a>b</v></c>)", "a>b"},
        {"self-closing with a space", R"(<c r="A1" /><c r="B1"><v>b</v></c>)", "\tb"},
        {"end tag with a space ends nothing", R"(<c r="A1"><v>1</v></c ><c r="B1"><v>2</v></c>)", "1"},
        {"type read from the first t=\"", R"(<c r="A1" xt="b" t="s"><v>1</v></c>)", "TRUE"},
        {"reference after other attributes", R"(<c s="1" r="B1"><v>v</v></c>)", "\tv"},
        {"lower-case reference is none", R"(<c r="a1"><v>1</v></c>)", ""},
        {"no cells", R"(<sheetData/>)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray sheet = QByteArray("<worksheet><sheetData>") + c.cells + "</sheetData></worksheet>";
        const XlsxContent content = XlsxReader().readBytes(
            xlsxOf(workbookWithSheets({QStringLiteral("S")}), {{QStringLiteral("xl/worksheets/sheet1.xml"), sheet}}),
            QString());
        ASSERT_EQ(content.sheets.size(), 1);
        EXPECT_EQ(content.sheets[0].toPlainText(), QString::fromUtf8(c.text));
    }
}

// Every slot of the grid: "-" when empty, else the cell's type and value.
QStringList slotsOf(const XlsxSheet& sheet) {
    QStringList texts;
    for (const XlsxRow& row : sheet.rows) {
        for (const std::optional<XlsxCell>& cell : row) {
            texts.append(cell ? QString::number(int(cell->type)) + u':' + cell->value : QStringLiteral("-"));
        }
        texts.append(QStringLiteral("|"));
    }
    return texts;
}

// Each cell's text is what QString::fromUtf8 makes of its bytes, in the grid and in the sheet's text
// alike (one leading byte-order mark dropped, any other kept); shared strings are their runs run
// together, entities decoded; an inline string's text is not read.
TEST(XlsxReader, CellTextsReadAsUtf8) {
    const QByteArray shared =
        "<sst><si><t>\xEF\xBB\xBFmarked</t></si><si><r><t>ri</t></r><r><t>ch &lt;b&gt;</t></r>"
        "<rPh><t> ph</t></rPh></si></sst>";
    const QByteArray cells =
        "<c r=\"A1\"><v>\xEF\xBB\xBF\xEF\xBB\xBFtwice</v></c><c r=\"B1\"><v>12.5</v></c>"
        "<c r=\"C1\" t=\"str\"><v>\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80</v></c>"
        "<c r=\"D1\"><v>\xEF\xBB\xBFx</v></c><c r=\"E1\"><v></v></c><c r=\"F1\" t=\"n\"/>"
        "<c r=\"H1\" t=\"s\"><v>0</v></c><c r=\"I1\" t=\"s\"><v>1</v></c>"
        "<c r=\"J1\" t=\"inlineStr\"><is><t>inline</t></is></c><c r=\"K1\" t=\"b\"><v>0</v></c>";
    struct Slot {
        std::optional<XlsxCellType> type;  // none for an empty slot
        QString value;
    };
    const Slot expected[] = {
        {XlsxCellType::empty, QStringLiteral("\uFEFFtwice")},
        {XlsxCellType::empty, QStringLiteral("12.5")},
        {XlsxCellType::string, QStringLiteral("é 日 😀")},
        {XlsxCellType::empty, QStringLiteral("x")},
        {XlsxCellType::empty, QString()},
        {XlsxCellType::number, QString()},
        {std::nullopt, QString()},
        {XlsxCellType::string, QStringLiteral("marked")},
        {XlsxCellType::string, QStringLiteral("rich <b> ph")},
        {XlsxCellType::string, QString()},
        {XlsxCellType::boolean, QStringLiteral("FALSE")},
    };
    for (const bool inOrder : {true, false}) {
        SCOPED_TRACE(inOrder);
        // A row that comes back sends the sheet the general way.
        const QByteArray sheet =
            "<sheetData>" + cells + (inOrder ? "" : R"(<c r="A2"/><c r="L1"/>)") + "</sheetData>";
        std::optional<XlsxSheet> copy;
        {
            const XlsxContent content =
                XlsxReader().readBytes(xlsxOf(workbookWithSheets({QStringLiteral("S")}),
                                              {{QStringLiteral("xl/worksheets/sheet1.xml"), sheet}}, shared),
                                       QString());
            copy = content.sheets.at(0);
        }
        const XlsxRow row = copy->rows[0];
        ASSERT_EQ(row.size(), qsizetype(std::size(expected)) + (inOrder ? 0 : 1));
        QStringList texts;
        for (qsizetype i = 0; i < qsizetype(std::size(expected)); ++i) {
            SCOPED_TRACE(i);
            const std::optional<XlsxCell> cell = row[i];
            ASSERT_EQ(cell.has_value(), expected[i].type.has_value());
            if (cell) {
                EXPECT_EQ(cell->type, *expected[i].type);
                EXPECT_EQ(cell->value, expected[i].value);
            }
            texts.append(expected[i].value);
        }
        const QString text =
            texts.join(u'\t') + (inOrder ? QString() : QStringLiteral("\t\n") + QString(11, u'\t'));
        EXPECT_EQ(copy->toPlainText(), text);
        XlsxContent rendered;
        rendered.sheets.append(*copy);
        EXPECT_TRUE(OfficeFileHandler::renderForAI(QString(), rendered)
                        .contains(QStringLiteral("```\n") + text + QStringLiteral("\n```\n")));
    }
}

// Every cell may name one long shared string: a sheet whose text cannot fit the limit is refused
// before any of it is written, not after a quarter of a billion characters.
TEST(XlsxReader, SheetTextPastTheLimitIsRefusedUnwritten) {
    const QByteArray shared = "<sst><si><t>" + QByteArray(64 * 1024, 'x') + "</t></si></sst>";
    QByteArray cells;
    for (int row = 1; row <= 4096; ++row) {
        cells += R"(<c r="A)" + QByteArray::number(row) + R"(" t="s"><v>0</v></c>)";
    }
    const XlsxContent content = XlsxReader().readBytes(
        xlsxOf(workbookWithSheets({QStringLiteral("S")}),
               {{QStringLiteral("xl/worksheets/sheet1.xml"), "<sheetData>" + cells + "</sheetData>"}},
               shared),
        QString());
    EXPECT_EQ(content.sheets.at(0).rows.size(), 4096);
    EXPECT_EQ(failureOf([&] { OfficeFileHandler::renderForAI(QString(), content); }),
              QStringLiteral("OfficeFileException: Extracted text exceeds 67108864 characters, the limit"));
}

// A style may name any heading level: one past the limit is refused before its marks are made
// (two thousand million of them would take 4 GB), one within it is written.
TEST(DocxReader, HeadingLevelPastTheLimitIsRefusedUnmade) {
    const auto render = [](const QString& style) {
        return OfficeFileHandler::renderForAI(
            QString(), DocxReader().readBytes(docxOf(wordParagraph(QStringLiteral("T"), style)), QString()));
    };
    EXPECT_EQ(failureOf([&] { render(QStringLiteral("Heading2000000000")); }),
              QStringLiteral("OfficeFileException: Extracted text exceeds 67108864 characters, the limit"));
    EXPECT_TRUE(render(QStringLiteral("Heading12")).contains(QString(12, u'#') + QStringLiteral(" T\n")));
}

// Worksheets are read in inflated pieces: whatever a piece's edge cuts (a tag, an end tag, an entity,
// a UTF-8 sequence, a shared-string index, a reference), the workbook reads as from one piece.
TEST(XlsxReader, PieceEdgesCutNothing) {
    const QByteArray shared = "<sst><si><t>zero</t></si><si><t>one</t></si><si><t>two &amp; more</t></si>"
                              "<si><t>three</t></si><si><t>four</t></si><si><t>five</t></si><si><t>six</t></si>"
                              "<si><t>seven</t></si><si><t>eight</t></si><si><t>nine</t></si><si><t>ten</t></si>"
                              "<si><t>eleven</t></si></sst>";
    const QByteArray cells =
        R"(<cols><col min="1"/></cols><row r="1"><c r="A1" t="s"><v>11</v></c><c r="B1" t="str"><v>a&amp;b é 日本 😀</v></c>)"
        R"(<c r="C1" s="2"/><c r="D1" t="b"><v>1</v></c></row><row r="2"><c r="A2"><f>SUM(A1)</f><v>12.5</v></c>)"
        R"(<c r="B2" t="inlineStr"><is><t>x</t></is></c><c r="C2" t="s"><v>2</v></c></row>)"
        R"(<row r="5"><c r="A5" t="e"><v>#N/A</v></c><c r="B5"><v></v></c></row>)";
    struct Case {
        const char* name;
        QByteArray sheet;
    };
    const Case cases[] = {
        {"rows in order", "<worksheet><sheetData>" + cells + "</sheetData></worksheet>"},
        {"rows come back", "<worksheet><sheetData>" + cells + R"(<c r="B1"><v>again</v></c></sheetData></worksheet>)"},
        {"unclosed cell", "<worksheet><sheetData>" + cells + R"(<c r="A9"><v>open</v><c r="B9"/><c r="C9" )"},
        {"row far down", "<worksheet><sheetData>" + cells + R"(<c r="B4096"><v>far</v></c></sheetData>)"},
        {"start tag never ends", "<worksheet><sheetData>" + cells + R"(<c r="A9" )"},
        {"ends in <c", "<worksheet>" + cells + "<c"},
        {"not UTF-8", "<worksheet>" + cells + "<c r=\"A7\"><v>\xC3\x28</v></c></worksheet>"},
        {"cut UTF-8 at the end", "<worksheet>" + cells + "\xE6\x97"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file =
            xlsxOf(workbookWithSheets({QStringLiteral("S"), QStringLiteral("T")}),
                   {{QStringLiteral("xl/worksheets/sheet1.xml"), c.sheet},
                    {QStringLiteral("xl/worksheets/sheet2.xml"), "<worksheet>" + cells + "</worksheet>"}},
                   shared);
        XlsxReader whole;
        whole.setPieceSize(c.sheet.size() + 1);
        const XlsxContent expected = whole.readBytes(file, QString());
        for (const qsizetype piece : {1, 2, 3, 7, 64}) {
            SCOPED_TRACE(piece);
            XlsxReader reader;
            reader.setPieceSize(piece);
            const XlsxContent content = reader.readBytes(file, QString());
            ASSERT_EQ(content.sheets.size(), expected.sheets.size());
            for (qsizetype i = 0; i < content.sheets.size(); ++i) {
                EXPECT_EQ(content.sheets[i].name, expected.sheets[i].name);
                EXPECT_EQ(slotsOf(content.sheets[i]), slotsOf(expected.sheets[i]));
                EXPECT_EQ(content.sheets[i].cutNote, expected.sheets[i].cutNote);
            }
        }
    }
    // And the whole read is the one of the part held whole.
    const XlsxContent inOrder = XlsxReader().readBytes(
        xlsxOf(workbookWithSheets({QStringLiteral("S")}),
               {{QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet><sheetData>" + cells + "</sheetData></worksheet>"}},
               shared),
        QString());
    ASSERT_EQ(inOrder.sheets.size(), 1);
    EXPECT_EQ(inOrder.sheets[0].toPlainText(),
              QStringLiteral("eleven\ta&amp;b é 日本 😀\t\tTRUE\n12.5\t\ttwo & more\t\n\t\t\t\n\t\t\t\n#N/A\t\t\t"));
}

TEST(DocxReader, RunsDecodedAloneAndPartMustBeUtf8) {
    const QByteArray document = "\xEF\xBB\xBF<w:document><w:body><w:p><w:r><w:t>A&am</w:t></w:r><w:r><w:tab/>"
                                "<w:t xml:space=\"preserve\">p; B</w:t></w:r></w:p><w:p/><w:p><w:r><w:t>&lt;b&gt;"
                                "</w:t></w:r></w:p></w:body></w:document>";
    const DocxContent content =
        DocxReader().readBytes(zipOf({{QStringLiteral("word/document.xml"), document}}), QString());
    ASSERT_EQ(content.paragraphs.size(), 2);
    EXPECT_EQ(content.paragraphs[0].text, QStringLiteral("A&amp; B"));
    EXPECT_EQ(content.paragraphs[1].text, QStringLiteral("<b>"));
    EXPECT_EQ(failureOf([] { DocxReader().readBytes(docxOf("<w:p><w:t>\xC3\x28</w:t></w:p>"), QStringLiteral("u")); }),
              QStringLiteral("OfficeFileException: Invalid DOCX: missing word/document.xml (file: u)"));
}

TEST(DocxReader, PiecesCutAnywhereReadAsTheWholePart) {
    // Start tags that only begin like a paragraph's, a paragraph inside another (a text box: the
    // outer one ends at the first end tag), references, multi-byte characters, and a last
    // paragraph that never ends.
    const QByteArray document =
        "<w:document><w:body><w:p w:rsidR=\"1\"><w:pPr><w:pStyle w:val=\"Heading2\"/></w:pPr><w:r>"
        "<w:t>Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC</w:t></w:r></w:p><w:p><w:r><w:t>A &amp; </w:t></w:r><w:r>"
        "<w:t xml:space=\"preserve\">\xF0\x9F\x98\x80 B</w:t></w:r></w:p><w:p><w:r><w:txbxContent><w:p><w:r>"
        "<w:t>inner</w:t></w:r></w:p></w:txbxContent></w:r><w:r><w:t>after</w:t></w:r></w:p><w:p/>"
        "<w:p><w:r><w:t>   </w:t></w:r></w:p><w:p><w:r><w:t>open</w:t></w:r>";
    const auto texts = [](const DocxContent& content) {
        QStringList out;
        for (const DocxParagraph& p : content.paragraphs) {
            out << p.text + u'|' + QString::number(p.headingLevel.value_or(0));
        }
        return out;
    };
    const QByteArray file = docxOf(document);
    DocxReader whole;
    whole.setPieceSize(document.size() + 1);
    const QStringList expected = texts(whole.readBytes(file, QString()));
    EXPECT_EQ(expected, (QStringList{QString::fromUtf8("Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC|2"),
                                     QString::fromUtf8("A & \xF0\x9F\x98\x80 B|0"), QStringLiteral("inner|0")}));
    for (const qsizetype piece : {1, 2, 3, 5, 7, 64}) {
        SCOPED_TRACE(piece);
        DocxReader reader;
        reader.setPieceSize(piece);
        EXPECT_EQ(texts(reader.readBytes(file, QString())), expected);
    }
}

TEST(DocxReader, RandomPartsReadInPiecesAsWhole) {
    // Parts strung together from the pieces of the format and of broken markup, cut into random
    // pieces: every cut reads as the part held whole.
    static const char* const kFragments[] = {
        "<w:p>", "<w:p w:rsidR=\"1\">", "</w:p>", "<w:pPr>", "</w:pPr>", R"(<w:pStyle w:val="Heading1"/>)",
        "<w:r>", "</w:r>", "<w:t>", "</w:t>", R"(<w:t xml:space="preserve">)", "abc", " ", "&amp;", "&lt;",
        "\xC3\xA9", "<", ">", "<w:p", "</w:", "<w:tab/>", "x", "\"", "&#10;"};
    const QHash<QString, int> styles{{QStringLiteral("Heading1"), 1}};
    const auto dump = [](const QList<DocxParagraph>& paragraphs) {
        QStringList out;
        for (const DocxParagraph& p : paragraphs) {
            out << p.text + u'|' + QString::number(p.headingLevel.value_or(-1));
        }
        return out;
    };
    QRandomGenerator random(42);
    for (int round = 0; round < 3000; ++round) {
        QByteArray xml;
        for (int n = int(random.bounded(60)); n > 0; --n) {
            xml += kFragments[random.bounded(int(std::size(kFragments)))];
        }
        const QStringList whole = dump(DocxReader::parseParagraphs(xml, styles));
        const qsizetype piece = 1 + random.bounded(20);
        ASSERT_EQ(dump(DocxReader::parseParagraphs(xml, styles, piece)), whole)
            << "pieces of " << piece << ": " << xml.toStdString();
    }
}

TEST(PptxReader, SlideOrderShapesAndNotes) {
    const auto slide = [](const QByteArray& bodies) { return "<p:sld><p:spTree>" + bodies + "</p:spTree></p:sld>"; };
    const QByteArray twoParagraphs =
        "<p:txBody><a:bodyPr/><a:p><a:r><a:t>Hello </a:t></a:r><a:r><a:t>world</a:t></a:r></a:p>"
        "<a:p><a:r><a:t>line &amp; two</a:t></a:r></a:p></p:txBody>";
    const QByteArray blank = "<p:txBody><a:p><a:r><a:t>   </a:t></a:r></a:p></p:txBody>";
    const PptxContent content = PptxReader().readBytes(
        pptxOf({{QStringLiteral("ppt/slides/slide10.xml"), slide("<p:txBody><a:p><a:r><a:t>ten</a:t></a:r></a:p></p:txBody>")},
                {QStringLiteral("ppt/slides/slide2.xml"), slide(blank)},
                {QStringLiteral("ppt/slides/slide1.xml"), slide(twoParagraphs + blank)},
                {QStringLiteral("ppt/slides/title.xml"), slide("<p:txBody><a:p><a:r><a:t>unnumbered</a:t></a:r></a:p></p:txBody>")},
                {QStringLiteral("ppt/notesSlides/notesSlide1.xml"),
                 "<p:notes><a:p><a:r><a:t>Say hi</a:t></a:r></a:p><a:fld><a:t>1</a:t></a:fld></p:notes>"}}),
        QString());
    ASSERT_EQ(content.slides.size(), 4);
    EXPECT_EQ(content.slides[0].text(), QStringLiteral("unnumbered"));
    EXPECT_EQ(content.slides[1].shapes.size(), 1);
    EXPECT_EQ(content.slides[1].toPlainText(), QStringLiteral("Hello world\nline & two\n\n[Notes: Say hi 1]"));
    EXPECT_TRUE(content.slides[2].shapes.isEmpty());
    EXPECT_EQ(content.slides[3].text(), QStringLiteral("ten"));
    EXPECT_EQ(content.slides[1].text(), QStringLiteral("Hello world\nline & two"));
    const QString text = OfficeFileHandler::renderForAI(QStringLiteral("d.pptx"), content);
    EXPECT_TRUE(text.contains(QStringLiteral("## Slide 2\n\nHello world\nline & two\n\n[Notes: Say hi 1]\n\n"
                                             "> Speaker Notes: Say hi 1\n\n## Slide 3\n\n\n\n## Slide 4\n\nten\n\n")))
        << text.toStdString();
}

TEST(PptxReader, MissingPresentationPart) {
    EXPECT_EQ(failureOf([] {
                  PptxReader().readBytes(zipOf({{QStringLiteral("ppt/slides/slide1.xml"), "<x/>"}}), QStringLiteral("p"));
              }),
              QStringLiteral("OfficeFileException: Invalid PPTX: missing ppt/presentation.xml (file: p)"));
}

}  // namespace
}  // namespace qd::tessary
