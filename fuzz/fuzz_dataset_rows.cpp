// Rows of training-dataset files: the direct reader against the general way (depth-capped parse,
// then the record's field list). Whatever row the direct reader gives, the general way must give
// too, field for field; the combined read must report exactly the general way's error. Then the
// row is written, read back and searched. The first byte picks the format (datasetRowFormat).

#include "fuzz/fuzz_support.h"
#include "models/dataset/dataset_row_reader.h"
#include "testing/decoder_fixtures.h"

#include <QByteArrayView>

#include <cstdint>

using namespace qd::models;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int format = qd::test::fixtures::datasetRowFormat(data[0]);
    const QByteArrayView text(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const DatasetRowOutcome general = DatasetRowReader::readGeneral(text, format);
    const DatasetRow direct = DatasetRowReader::readDirect(text, format);
    if (direct) {
        if (!general.row) {
            qd::fuzz::fail("the direct reader took a row the general way refuses");
        }
        if (!(*direct == *general.row) || direct->hash() != general.row->hash() ||
            direct->toJson() != general.row->toJson()) {
            qd::fuzz::fail("the direct reader and the general way read different rows");
        }
    }
    const DatasetRowOutcome read = DatasetRowReader::read(text, format);
    if ((read.row != nullptr) != (general.row != nullptr) || read.error != general.error ||
        read.key != general.key || read.notJson != general.notJson) {
        qd::fuzz::fail("the combined read differs from the general way");
    }
    if (read.row) {
        const std::string written = read.row->toJson().dump();
        const DatasetRowOutcome again =
            DatasetRowReader::read(QByteArrayView(written.data(), qsizetype(written.size())), format);
        if (!again.row || !(*again.row == *read.row)) {
            qd::fuzz::fail("a written row does not read back as itself");
        }
        (void)read.row->contains(QStringLiteral("a b"));
    }
    return 0;
}
