// The stand-in backend's data file: a file it cannot use stops it with a message (an Error),
// never anything else.

#include "framework/core/errors.h"
#include "fuzz/fuzz_support.h"
#include "testing/standin/standin_data.h"

#include <QDir>

#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = QDir(qd::fuzz::scratchFolder()).filePath(QStringLiteral("stand-in.json"));
    qd::fuzz::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        (void)qd::test::StandInData::load(path);
    } catch (const qd::framework::Error&) {
    }
    return 0;
}
