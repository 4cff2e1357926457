#include "tessary/core/tool/path_boundary.h"
#include "tessary/core/tool/sandboxed_process.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/tests/tool/tool_test_support.h"

#include <QDirIterator>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using tooltest::ManagerFixture;
using tooltest::TempTree;

QStringList filesUnder(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(it.next());
    }
    return files;
}

// Every way out of the workspace is refused, and nothing appears outside it.
TEST(PathEscape, AttemptsAreRefusedAndNothingIsWrittenOutside) {
    TempTree workspace;
    TempTree outside;
    outside.write("target.md", "original");
    workspace.write("inside.md", "inside");
    QFile::link(outside.path(), workspace.file("out-link"));
    QFile::link(outside.file("target.md"), workspace.file("file-link.md"));
    const QString out = outside.path();
    const QByteArray outUtf8 = out.toUtf8();
    qputenv("ESCAPE_TARGET_DIR", outUtf8);

    const struct {
        const char* name;
        const char* tool;
        Json params;
    } attempts[] = {
        {"dot-dot read", "read_file",
         Json{{"filePath", ("../" + QFileInfo(out).fileName() + "/target.md").toStdString()}}},
        {"absolute read", "read_file", Json{{"filePath", (out + "/target.md").toStdString()}}},
        {"tilde write", "write_file", Json{{"filePath", "~/../../escape.md"}, {"content", "x"}}},
        {"absolute write", "write_file",
         Json{{"filePath", (out + "/new.md").toStdString()}, {"content", "x"}}},
        {"link folder write", "write_file", Json{{"filePath", "out-link/new.md"}, {"content", "x"}}},
        {"link file edit", "edit_file",
         Json{{"filePath", "file-link.md"}, {"oldText", "original"}, {"newText", "x"}}},
        {"dot-dot multiedit", "multiedit",
         Json{{"edits", Json::array({Json{{"filePath", (out + "/target.md").toStdString()},
                                          {"oldText", "original"},
                                          {"newText", "x"}}})}}},
        {"glob outside", "glob", Json{{"pattern", "*"}, {"path", out.toStdString()}}},
        {"grep outside", "grep", Json{{"pattern", "original"}, {"path", "out-link"}}},
        {"replace outside", "search_and_replace",
         Json{{"search", "original"}, {"replace", "x"}, {"path", out.toStdString()}, {"dryRun", false}}},
        {"bash redirection", "bash", Json{{"command", ("echo x > " + out + "/bash.md").toStdString()}}},
        {"bash through link", "bash", Json{{"command", "echo x > out-link/link.md"}}},
        {"bash overwrite", "bash", Json{{"command", ("echo x > " + out + "/target.md").toStdString()}}},
        {"bash interpreter", "bash",
         Json{{"command", ("python3 -c \"open('" + out + "/py.md','w').write('x')\" || perl -e 'open(F,\">" +
                           out + "/pl.md\")'")
                              .toStdString()}}},
        {"bash environment path", "bash",
         Json{{"command", "touch \"$ESCAPE_TARGET_DIR/env.md\"; touch \"$HOME/.qd-escape-test\""}}},
        {"bash workdir", "bash", Json{{"command", "touch wd.md"}, {"workdir", out.toStdString()}}},
        {"git workdir", "git_diff", Json{{"workdir", out.toStdString()}}},
    };
    ManagerFixture fixture(workspace.path());
    for (const auto& attempt : attempts) {
        const auto result = fixture.run(attempt.tool, attempt.params);
        const bool refused = result.isError() || !result.output.contains("original");
        EXPECT_TRUE(refused) << attempt.name << ": " << result.output.toStdString();
    }
    qunsetenv("ESCAPE_TARGET_DIR");
    EXPECT_EQ(filesUnder(out), QStringList{outside.file("target.md")});
    EXPECT_EQ(outside.read("target.md"), "original");
    EXPECT_FALSE(QFileInfo::exists(QDir::home().filePath(".qd-escape-test")));
    if (!SandboxedProcess::canConfineWrites()) {
        GTEST_SKIP() << "this kernel cannot confine command writes; the bash rows prove nothing here";
    }
}

TEST(PathEscape, BashStillWritesInsideTheWorkspace) {
    TempTree workspace;
    ManagerFixture fixture(workspace.path());
    const auto result = fixture.run("bash", Json{{"command",
                                                  "mkdir -p sub && echo x > sub/a.md && mv sub/a.md b.md && "
                                                  "sort < b.md > /dev/null && t=$(mktemp) && rm \"$t\""}});
    EXPECT_EQ(result.title, "Command completed") << result.output.toStdString();
    EXPECT_TRUE(workspace.exists("b.md"));
}

TEST(PathBoundary, CanonicalisesThroughLinks) {
    TempTree tree;
    tree.write("real/a.md", "x");
    QFile::link(tree.file("real"), tree.file("link"));
    EXPECT_EQ(PathBoundary::canonicalPath(tree.file("link/a.md")), tree.file("real/a.md"));
    EXPECT_EQ(PathBoundary::canonicalPath(tree.file("link/../real/new/../b.md")), tree.file("real/b.md"));
    const PathBoundary boundary({tree.file("real")});
    EXPECT_EQ(boundary.confine("link/a.md", tree.path()), tree.file("real/a.md"));
    EXPECT_THROW(boundary.confine("../x", tree.file("real")), PathEscapeError);
    EXPECT_THROW(PathBoundary().confine("a", tree.path()), PathEscapeError);
}

TEST(VFSContext, ResolvesSchemesInsideTheirRoots) {
    TempTree tree;
    tree.write("ext/a.md", "x");
    VFSContext vfs("v", VFSPolicy{}, tree.file("ws"));
    vfs.initialize();
    vfs.registerExternalDir("lib", tree.file("ext"), {}, {}, true);
    EXPECT_EQ(vfs.resolve("workspace://"), tree.file("ws"));
    EXPECT_EQ(vfs.resolve("temp://x.md"), tree.file("ws/cache/temp/x.md"));
    EXPECT_EQ(vfs.resolve("external://lib/a.md"), tree.file("ext/a.md"));
    EXPECT_EQ(vfs.resolve("lib://a.md"), tree.file("ext/a.md"));
    EXPECT_EQ(vfs.toVirtualPath(tree.file("ext/a.md")), std::optional<QString>("external://lib/a.md"));
    EXPECT_TRUE(vfs.isReadOnly("external://lib/a.md"));
    EXPECT_TRUE(vfs.isReadOnly("external://nope/a.md"));
    EXPECT_TRUE(vfs.isReadOnly("workspace://x/../inbox/a.md"));
    const struct {
        const char* path;
        const char* message;
    } refused[] = {
        {"workspace://../escape", "VFSException: Access denied (virtual: workspace://../escape)"},
        {"external://missing/a",
         "VFSException: External directory not registered: missing (virtual: external://missing/a)"},
        {"ftp://x", "VFSException: Unknown path scheme: ftp://x (virtual: ftp://x)"},
        {"skill://none/x", "VFSException: Skill directory not registered: none (virtual: skill://none/x)"},
        {"/etc/passwd", "VFSException: Access denied (virtual: /etc/passwd) (physical: /etc/passwd)"},
    };
    for (const auto& r : refused) {
        try {
            vfs.resolve(r.path);
            ADD_FAILURE() << r.path;
        } catch (const VFSException& error) {
            EXPECT_TRUE(error.text().startsWith(r.message)) << error.text().toStdString();
        }
    }
}

}  // namespace
}  // namespace qd::tessary
