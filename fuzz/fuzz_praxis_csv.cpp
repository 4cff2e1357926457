// One praxis bundle file read against its contract: the first byte picks the contract, the rest is
// the file. Every input either fails with the format error or gives rows that hold exactly the
// header's columns, numbered from 2 upwards.

#include "fuzz/fuzz_support.h"
#include "tessary/core/praxis/praxis_csv.h"
#include "tessary/core/praxis/praxis_source_bundle.h"

#include <QByteArrayView>

using qd::tessary::praxisSourceContracts;
using qd::tessary::PraxisSourceFormatException;
using qd::tessary::readPraxisCsv;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto& contracts = praxisSourceContracts();
    const auto& contract = contracts[data[0] % contracts.size()];
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        const auto rows = readPraxisCsv(contract, bytes);
        int expected = 2;
        for (const auto& row : rows) {
            if (row.rowNumber() != expected++) {
                qd::fuzz::fail("row numbers are not consecutive");
            }
            const auto values = row.values();
            for (const QString& required : contract.requiredHeaders) {
                if (!values.contains(required)) {
                    qd::fuzz::fail("a row lacks a required column");
                }
            }
            for (auto it = values.begin(); it != values.end(); ++it) {
                if (row.value(it.key()) != it.value()) {
                    qd::fuzz::fail("value() and values() disagree");
                }
            }
        }
    } catch (const PraxisSourceFormatException& e) {
        if (e.file() != contract.fileName || e.message().isEmpty()) {
            qd::fuzz::fail("a format error that does not name the file");
        }
    }
    return 0;
}
