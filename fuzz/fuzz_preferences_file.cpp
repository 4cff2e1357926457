// The preference store's file: read at start, then one value written back.

#include "fuzz/fuzz_support.h"
#include "plat/qt/json_file_preferences.h"

#include <QDir>

#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QDir folder(qd::fuzz::scratchFolder());
    folder.removeRecursively();
    folder.mkpath(QStringLiteral("."));
    const QString path = folder.filePath(QStringLiteral("preferences.json"));
    qd::fuzz::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    qd::plat::JsonFilePreferences preferences(path);
    for (const QString& key : preferences.keys()) {
        (void)preferences.value(key);
    }
    preferences.setValue(QStringLiteral("fuzz"), 1);
    return 0;
}
