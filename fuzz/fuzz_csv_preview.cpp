// The CSV preview's reader against its fast record count: for any bytes and either line ending,
// the rows kept are at most 200, agree with the count, and the count of all records after the
// header equals what the byte-search counter finds.

#include "fuzz/fuzz_support.h"
#include "tessary/widgets/resource/csv_preview_data.h"

#include <QByteArrayView>

using qd::tessary::CsvLineEnding;
using qd::tessary::CsvPreviewData;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const CsvLineEnding ending : {CsvLineEnding::lf, CsvLineEnding::crlf}) {
        const CsvPreviewData preview = CsvPreviewData::parseUtf8(bytes, 5, true, ending);
        const qint64 records = CsvPreviewData::countRecords(bytes, ending);
        if (!preview.totalRows) {
            qd::fuzz::fail("a whole text left its count open");
        }
        const qint64 total = *preview.totalRows;
        if (preview.rows.size() > 5 || preview.rows.size() != qMin<qint64>(5, total)) {
            qd::fuzz::fail("kept rows disagree with the limit");
        }
        if (records != (preview.headers.isEmpty() && records == 0 ? 0 : total + 1)) {
            qd::fuzz::fail("the fast count disagrees with the reader");
        }
        const CsvPreviewData head = CsvPreviewData::parseUtf8(bytes, 5, false, ending);
        if (head.headers != preview.headers || head.rows != preview.rows) {
            qd::fuzz::fail("the head preview differs from the whole one");
        }
    }
    return 0;
}
