// The box store's file: opened, then one entry put (which copies and writes every entry).

#include "framework/storage/box_store.h"
#include "fuzz/fuzz_support.h"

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
    const QString name = QStringLiteral("user_device_sync_time.hive");
    qd::fuzz::writeFile(folder.filePath(name), std::string_view(reinterpret_cast<const char*>(data), size));
    qd::framework::BoxStore store(folder.path());
    qd::framework::Box& box = store.openBox(name);
    for (const QString& key : box.keys()) {
        (void)box.get(key);
    }
    box.put(QStringLiteral("fuzz"), 1);
    return 0;
}
