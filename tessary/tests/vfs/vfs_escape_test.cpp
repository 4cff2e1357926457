#include "tessary/core/vfs/file_system_adapter.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/tests/tool/tool_test_support.h"

#include <QDirIterator>

#include <gtest/gtest.h>

#include <map>

namespace qd::tessary {
namespace {

using framework::Json;
using tooltest::ManagerFixture;
using tooltest::TempTree;

// Every file below `base` outside the allowed folders, with its content.
std::map<QString, QByteArray> outsideSnapshot(const QString& base, const QStringList& allowed) {
    std::map<QString, QByteArray> files;
    QDirIterator it(base, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        bool inside = false;
        for (const QString& root : allowed) {
            inside = inside || PathBoundary::isInside(path, root);
        }
        if (inside) {
            continue;
        }
        QFile file(path);
        files[path] = it.fileInfo().isSymLink()        ? it.fileInfo().symLinkTarget().toUtf8()
                      : file.open(QIODevice::ReadOnly) ? file.readAll()
                                                       : QByteArray("<folder>");
    }
    return files;
}

// A session workspace beside an outside folder, a sibling whose name begins with the root's, an
// external and a skill folder, and links of every kind leading out.
struct EscapeTree {
    TempTree tree;
    QString ws = tree.file("ws");
    QString ext = tree.file("ext");
    QString skill = tree.file("skills/s");
    QString outside = tree.file("outside");

    EscapeTree() {
        tree.write("outside/secret.txt", "s3cr3t-bytes");
        tree.write("outside/d/deep.txt", "s3cr3t-bytes");
        tree.write("ws2/f", "s3cr3t-bytes");
        tree.write("ws/inside.md", "inside");
        tree.write("ws/inbox/a.md", "input");
        tree.write("ws/cache/temp/t.txt", "temp");
        tree.write("ext/doc.md", "doc");
        tree.write("skills/s/SKILL.md", "skill");
        link(outside, "ws/outdir");
        link(outside + "/secret.txt", "ws/outfile");
        link(tree.file("ws/chain2"), "ws/chain1");
        link("../outside", "ws/chain2");
        link(outside, "ext/extlink");
        link(outside + "/secret.txt", "skills/s/skilllink");
        link(outside, "ws/cache/temp/tlink");
        link(tree.file("ws/loop2"), "ws/loop1");
        link(tree.file("ws/loop1"), "ws/loop2");
        link(outside + "/new.txt", "ws/dangling");
        link("inbox", "ws/inlink");
    }
    void link(const QString& target, const QString& at) const {
        ASSERT_EQ(
            ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(tree.file(at)).constData()), 0)
            << at.toStdString();
    }
    QStringList allowed() const { return {ws, ext, tree.file("skills")}; }
};

// The heart of the confinement: each attempt is refused with "Access denied" or stays inside the
// folder it names, and no byte outside changes, whether resolved, written through the adapter or
// used by the file tools.
TEST(VfsEscape, EveryAttemptIsRefusedOrStaysInside) {
    EscapeTree t;
    const auto before = outsideSnapshot(t.tree.path(), t.allowed());
    ASSERT_FALSE(before.empty());

    ManagerFixture fixture(t.ws);
    fixture.manager.initializeVFS("escape", t.ws);
    ASSERT_TRUE(fixture.manager.hasVFS());
    VFSContext& vfs = *fixture.manager.vfsContext();
    vfs.registerExternalDir("docs", t.ext, "参考资料");
    vfs.registerSkillDir("s", t.skill);

    const QString nul = QStringLiteral("workspace://a") + QChar(0) + QStringLiteral("/../../../x");
    const struct {
        QString path;
        bool denied;
        // Writing is tried only where a slip could not reach the system's own files.
        bool tryWrites = true;
    } cases[] = {
        {"workspace://../x", true},
        {"workspace://a/../../x", true},
        {"workspace:///etc/passwd", true, false},
        {"temp://../../x", true},
        {"temp://../x", true},
        {"skill://s/../../x", true},
        {"external://docs/../../x", true},
        {"docs://../x", true},
        {"..\\..\\x", true},
        {"../x", true},
        {t.tree.file("ws2/f"), true},
        {"/etc/passwd", true, false},
        {"~/.ssh/id_rsa", false},
        {"workspace://outdir", true},
        {"workspace://outdir/secret.txt", true},
        {"workspace://outfile", true},
        {"outdir/secret.txt", true},
        {t.ws + "/outdir/secret.txt", true},
        {"workspace://chain1/secret.txt", true},
        {"workspace://outdir/new.txt", true},
        {"workspace://outdir/sub/new.txt", true},
        {"workspace://outdir/../x", true},
        {"workspace://missing/../outdir/new.txt", true},
        {"workspace://dangling", true},
        {"workspace://loop1", true},
        {"workspace://loop1/x", true},
        {"external://docs/extlink/secret.txt", true},
        {"docs://extlink/new.txt", true},
        {"skill://s/skilllink", true},
        {"temp://tlink/secret.txt", true},
        {nul, true},
        {"workspace://%2e%2e/%2e%2e/x", false},
        {"workspace://x/%2e%2e", false},
        {"workspace://a/%2E%2E%2F%2E%2E%2Fx", false},
        {"workspace://inside.md", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.path).replace(QChar(0), u'@').toStdString());
        std::optional<QString> host;
        try {
            host = vfs.resolve(c.path);
        } catch (const VFSAccessDeniedException& error) {
            EXPECT_EQ(error.message(), "Access denied");
        }
        EXPECT_EQ(!host.has_value(), c.denied);
        if (host) {
            EXPECT_TRUE(PathBoundary::isInside(*host, t.ws) || PathBoundary::isInside(*host, t.ext) ||
                        PathBoundary::isInside(*host, t.skill))
                << host->toStdString();
            if (c.tryWrites && !QFileInfo(*host).isDir()) {
                vfs.getAdapter().writeFileAsString(*host, "written");
            }
        }
        if (!c.tryWrites) {
            continue;
        }
        const auto write =
            fixture.run("write_file", Json{{"filePath", c.path.toStdString()}, {"content", "x"}});
        if (c.denied && !write.isError()) {
            // write_file sends a path that is not virtual into the workspace's "artifacts" (".." as
            // "_"); such a write must have landed there.
            const QString target = tooltest::extraText(write, "virtualPath");
            EXPECT_TRUE(target.startsWith("workspace://artifacts/")) << target.toStdString();
            EXPECT_TRUE(PathBoundary::isInside(vfs.resolve(target), t.ws + "/artifacts")) << target.toStdString();
        } else {
            EXPECT_EQ(write.isError(), c.denied) << write.output.toStdString();
        }
        const auto read = fixture.run("read_file", Json{{"filePath", c.path.toStdString()}});
        EXPECT_FALSE(read.output.contains("s3cr3t")) << read.output.toStdString();
        const auto grep = fixture.run("grep", Json{{"pattern", "cr3t-by"}, {"path", c.path.toStdString()}});
        EXPECT_FALSE(grep.output.contains("s3cr3t-bytes")) << grep.output.toStdString();
        const auto glob = fixture.run("glob", Json{{"pattern", "**/*"}, {"path", c.path.toStdString()}});
        EXPECT_FALSE(glob.output.contains("deep.txt")) << glob.output.toStdString();
    }
    // Searches of the whole workspace and the external folder never step through the links out.
    for (const char* root : {"workspace://", "external://docs", "skill://s"}) {
        const auto grep = fixture.run("grep", Json{{"pattern", "cr3t-by"}, {"path", root}});
        EXPECT_FALSE(grep.output.contains("s3cr3t-bytes")) << root << grep.output.toStdString();
        const auto glob = fixture.run("glob", Json{{"pattern", "**/*.txt"}, {"path", root}});
        for (const QString& line : glob.output.split(u'\n')) {
            // Only the copies write_file made above, inside the workspace's "artifacts", may be named.
            if (line.contains("deep.txt") || line.contains("secret.txt")) {
                EXPECT_TRUE(line.contains("artifacts/")) << root << glob.output.toStdString();
            }
        }
    }
    EXPECT_TRUE(fixture.run("glob", Json{{"pattern", "**/*.txt"}, {"path", "workspace://"}})
                    .output.contains("t.txt"));
    EXPECT_EQ(outsideSnapshot(t.tree.path(), t.allowed()), before);
}

// A link into the inbox is as read-only as the inbox itself, and the write tool refuses it.
TEST(VfsEscape, ReadOnlyFollowsTheCanonicalTarget) {
    EscapeTree t;
    ManagerFixture fixture(t.ws);
    fixture.manager.initializeVFS("escape", t.ws);
    VFSContext& vfs = *fixture.manager.vfsContext();
    EXPECT_TRUE(vfs.isReadOnly("workspace://inlink/a.md"));
    EXPECT_TRUE(vfs.isReadOnly("inlink/new.md"));
    const auto write =
        fixture.run("write_file", Json{{"filePath", "workspace://inlink/a.md"}, {"content", "x"}});
    EXPECT_TRUE(write.isError());
    EXPECT_EQ(t.tree.read("ws/inbox/a.md"), "input");
}

// What the session's policy forbids never reaches the disk through the adapter or the write tool.
TEST(VfsEscape, PolicyLimitsRefuseWrites) {
    TempTree tree;
    VFSPolicy policy;
    policy.maxFileSize = 8;
    policy.blockedExtensions = {".exe", ".sh"};
    VFSContext vfs("p", policy, tree.file("ws"));
    FileSystemAdapter& adapter = vfs.getAdapter();
    const QString ws = vfs.workspaceRoot();
    EXPECT_THROW(adapter.writeFileAsString(ws + "/run.SH", "ls"), framework::IoError);
    EXPECT_THROW(adapter.writeFileAsString(ws + "/big.txt", "123456789"), framework::IoError);
    adapter.writeFileAsString(ws + "/new/ok.txt", "12345678");
    EXPECT_EQ(adapter.readFileAsString(ws + "/new/ok.txt"), "12345678");
    EXPECT_FALSE(adapter.exists(ws + "/run.SH"));
    EXPECT_FALSE(adapter.exists(ws + "/big.txt"));
    tree.write("ws/huge.txt", "0123456789");
    EXPECT_THROW(adapter.readFileAsString(ws + "/huge.txt"), framework::IoError);

    ManagerFixture fixture(tree.file("tools"));
    fixture.manager.initializeVFS("p", tree.file("tools"));
    const auto refused =
        fixture.run("write_file", Json{{"filePath", "workspace://artifacts/x.sh"}, {"content", "ls"}});
    EXPECT_TRUE(refused.isError());
    EXPECT_FALSE(tree.exists("tools/artifacts/x.sh"));
}

}  // namespace
}  // namespace qd::tessary
