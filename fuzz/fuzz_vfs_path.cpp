// A path as a model writes it, resolved in a session file system whose workspace holds links that
// lead out. Every input is refused with a VFSException or resolves inside the workspace, the
// external or the skill folder; normalising and rewriting it never fails.

#include "fuzz/fuzz_support.h"
#include "tessary/core/path/path_normalizer.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/core/vfs/vfs_path_transformer.h"

#include <QDir>
#include <QFile>

#include <memory>

using namespace qd::tessary;

namespace {

struct Tree {
    QString ws;
    QString ext;
    QString skill;
    std::unique_ptr<VFSContext> vfs;
};

Tree& tree() {
    static Tree t = [] {
        Tree made;
        const QString base = qd::fuzz::scratchFolder();
        made.ws = base + "/ws";
        made.ext = base + "/ext";
        made.skill = base + "/skill";
        QDir().mkpath(base + "/outside/d");
        QDir().mkpath(made.ext);
        QDir().mkpath(made.skill);
        made.vfs = std::make_unique<VFSContext>("fuzz", VFSPolicy{}, made.ws);
        made.vfs->initialize();
        QFile::link(base + "/outside", made.ws + "/out");
        QFile::link("../outside/d", made.ws + "/rel");
        QFile::link(made.ws + "/loop", made.ws + "/loop");
        QFile::link(base + "/outside", made.ext + "/out");
        made.vfs->registerExternalDir("docs", made.ext);
        made.vfs->registerSkillDir("s", made.skill);
        made.ws = made.vfs->workspaceRoot();
        made.ext = made.vfs->getExternalDirs().first().canonicalPath;
        made.skill = made.vfs->getSkillDirs().first().canonicalPath;
        return made;
    }();
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    tree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    Tree& t = tree();
    PathNormalizer::instance().normalize(path);
    VFSPathTransformer(*t.vfs).physicalToVirtual(path);
    try {
        const QString host = t.vfs->resolve(path);
        if (!PathBoundary::isInside(host, t.ws) && !PathBoundary::isInside(host, t.ext) &&
            !PathBoundary::isInside(host, t.skill)) {
            qd::fuzz::fail("a path resolved outside every allowed folder");
        }
    } catch (const VFSException&) {
    }
    return 0;
}
