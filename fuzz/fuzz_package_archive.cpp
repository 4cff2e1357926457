// Package archives: the input is a ZIP archive that is extracted into a fresh folder, as the
// skill, plug-in, scenario and knowledge-base installers do. Every input is extracted or refused
// with a package archive error; whatever was written lies strictly inside the folder and holds no
// symbolic link.

#include "fuzz/fuzz_support.h"
#include "tessary/services/package_archive.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QDir folder(qd::fuzz::scratchFolder());
    const QString zip = folder.filePath(QStringLiteral("input.zip"));
    const QString root = folder.filePath(QStringLiteral("out"));
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    qd::fuzz::writeFile(zip, std::string_view(reinterpret_cast<const char*>(data), size));
    qd::tessary::PackageArchiveLimits limits;
    limits.maxUncompressedTotal = 64 * 1024 * 1024;
    try {
        qd::tessary::extractPackageArchive(zip, root, limits);
        (void)qd::tessary::packageRootOf(root);
    } catch (const qd::tessary::PackageArchiveError&) {
        // the installer refuses the package
    }
    const QString prefix = QFileInfo(root).canonicalFilePath() + u'/';
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink()) {
            qd::fuzz::fail("an extracted entry is a link");
        }
        if (!info.canonicalFilePath().startsWith(prefix)) {
            qd::fuzz::fail("an extracted entry lies outside the folder");
        }
    }
    return 0;
}
