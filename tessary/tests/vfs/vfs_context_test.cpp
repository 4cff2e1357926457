#include "tessary/core/vfs/vfs_context.h"
#include "tessary/core/path/path_normalizer.h"
#include "tessary/core/path/path_resolver.h"
#include "tessary/core/vfs/file_system_adapter.h"
#include "tessary/core/vfs/vfs_context_manager.h"
#include "tessary/core/vfs/vfs_path_transformer.h"
#include "tessary/core/vfs/vfs_path_utils.h"
#include "tessary/tests/tool/tool_test_support.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace qd::tessary {
namespace {

using tooltest::TempTree;

QString denialOf(VFSContext& vfs, const QString& path) {
    try {
        vfs.resolve(path);
    } catch (const VFSException& error) {
        return error.text();
    }
    return {};
}

TEST(VFSContext, ResolvesTheFourSchemesAndAliases) {
    TempTree tree;
    tree.write("ext/a.pdf", "x");
    tree.write("skills/s/SKILL.md", "x");
    VFSContext vfs("v", VFSPolicy{}, tree.file("ws"));
    vfs.registerExternalDir("docs", tree.file("ext"), "资料");
    vfs.registerSkillDir("s", tree.file("skills/s"));
    const struct {
        const char* path;
        QString host;
    } cases[] = {
        {"workspace://", tree.file("ws")},
        {"workspace://artifacts/a.md", tree.file("ws/artifacts/a.md")},
        {"temp://x.tmp", tree.file("ws/cache/temp/x.tmp")},
        {"temp://", tree.file("ws/cache/temp")},
        {"external://docs", tree.file("ext")},
        {"external://docs/a.pdf", tree.file("ext/a.pdf")},
        {"docs://a.pdf", tree.file("ext/a.pdf")},
        {"docs://", tree.file("ext")},
        {"skill://s", tree.file("skills/s")},
        {"skill://s/SKILL.md", tree.file("skills/s/SKILL.md")},
        {"notes/a.md", tree.file("ws/notes/a.md")},
        {"/", QString()},
    };
    for (const auto& c : cases) {
        if (c.host.isEmpty()) {
            continue;
        }
        EXPECT_EQ(vfs.resolve(c.path), c.host) << c.path;
    }
    EXPECT_EQ(vfs.resolve(tree.file("ws/sub/f")), tree.file("ws/sub/f"));
    EXPECT_EQ(denialOf(vfs, tree.file("ws2/f")),
              "VFSException: Access denied (virtual: " + tree.file("ws2/f") +
                  ") (physical: " + tree.file("ws2/f") + ")");
    EXPECT_EQ(denialOf(vfs, "note://x"), "VFSException: Unknown path scheme: note://x (virtual: note://x)");
    EXPECT_EQ(denialOf(vfs, "external://nosuch/a"),
              "VFSException: External directory not registered: nosuch (virtual: external://nosuch/a)");
    EXPECT_EQ(denialOf(vfs, "skill://none/x"),
              "VFSException: Skill directory not registered: none (virtual: skill://none/x)");
    EXPECT_EQ(denialOf(vfs, "workspace://../x"),
              "VFSException: Access denied (virtual: workspace://../x) (physical: " + tree.file("x") + ")");
}

TEST(VFSContext, ReadOnlyTable) {
    TempTree tree;
    VFSContext vfs("v", VFSPolicy{}, tree.file("ws"));
    vfs.registerExternalDir("docs", tree.file("docs"), {}, {}, true);
    vfs.registerExternalDir("rw", tree.file("rw"));
    const struct {
        QString path;
        bool readOnly;
    } cases[] = {
        {"workspace://inbox", true},
        {"workspace://inbox/records/a.pdf", true},
        {"workspace://archived/old.md", true},
        {"workspace://artifacts/../inbox/x.md", true},
        {"inbox/a.pdf", true},
        {"external://nosuch/a", true},
        {"docs://a", true},
        {"external://docs/a", true},
        {tree.file("ws/inbox/a.md"), true},
        {"workspace://inboxes/a", false},
        {"workspace://artifacts/a.md", false},
        {"temp://a", false},
        {"external://rw/a", false},
        {"rw://a", false},
        {tree.file("elsewhere/a"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vfs.isReadOnly(c.path), c.readOnly) << c.path.toStdString();
    }
    VFSPolicy open;
    open.inboxWritable = true;
    VFSContext writable("w", open, tree.file("ws"));
    EXPECT_FALSE(writable.isReadOnly("workspace://inbox/a.md"));
    EXPECT_TRUE(writable.isReadOnly("workspace://archived/a.md"));
}

TEST(VFSContext, VirtualPathsOfHostPaths) {
    TempTree tree;
    VFSContext vfs("v", VFSPolicy{}, tree.file("ws"));
    vfs.initialize();
    vfs.registerExternalDir("docs", tree.file("ext"));
    vfs.registerSkillDir("s", tree.file("skills/s"));
    EXPECT_EQ(vfs.toVirtualPath(tree.file("ws")), "workspace://");
    EXPECT_EQ(vfs.toVirtualPath(tree.file("ws/a/b.md")), "workspace://a/b.md");
    EXPECT_EQ(vfs.toVirtualPath(tree.file("ext")), "external://docs/");
    EXPECT_EQ(vfs.toVirtualPath(tree.file("ext/x")), "external://docs/x");
    EXPECT_EQ(vfs.toVirtualPath(tree.file("skills/s/SKILL.md")), "skill://s/SKILL.md");
    EXPECT_EQ(vfs.toVirtualPath(tree.file("ws2/a")), std::nullopt);
    EXPECT_EQ(vfs.toString(), "VFSContext(v, workspace: " + tree.file("ws") + ")");
}

// The reserved folders appear on first use, owner-only; a second initialise creates nothing.
TEST(VFSContext, InitialiseMakesPrivateReservedFolders) {
    TempTree tree;
    VFSContext vfs("v", VFSPolicy{}, tree.file("deep/ws"));
    EXPECT_FALSE(vfs.isInitialized());
    vfs.resolve("workspace://a");
    EXPECT_TRUE(vfs.isInitialized());
    for (const QString& name :
         ReservedDirectoryNames::all() + QStringList{"inbox/records", "inbox/uploads"}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(tree.file("deep/ws/" + name)).constData(), &info), 0)
            << name.toStdString();
        EXPECT_EQ(info.st_mode & 0777, 0700u) << name.toStdString();
    }
    EXPECT_FALSE(tree.exists("deep/ws/cache/temp"));
    QDir(tree.file("deep/ws/temp")).removeRecursively();
    vfs.initialize();
    EXPECT_FALSE(tree.exists("deep/ws/temp"));
    vfs.registerExternalDir("docs", tree.file("ext"));
    vfs.dispose();
    EXPECT_FALSE(vfs.isInitialized());
    EXPECT_TRUE(vfs.getExternalDirs().isEmpty());
    vfs.getAdapter();
    EXPECT_TRUE(tree.exists("deep/ws/temp"));
}

TEST(VFSContext, AdapterReadsWritesAndStats) {
    TempTree tree;
    VFSContext vfs("v", VFSPolicy{}, tree.file("ws"));
    FileSystemAdapter& adapter = vfs.getAdapter();
    const QString file = vfs.resolve("workspace://artifacts/new/r.md");
    adapter.writeFileAsString(file, "报告");
    EXPECT_EQ(adapter.readFileAsString(file), "报告");
    adapter.writeFileAsString(file, "v2");
    EXPECT_EQ(adapter.readFileAsString(file), "v2");
    EXPECT_EQ(adapter.stat(file)->name, "r.md");
    EXPECT_EQ(adapter.stat(file)->size, 2);
    EXPECT_EQ(adapter.stat(tree.file("ws/none")), std::nullopt);
    try {
        adapter.readFileAsString(tree.file("ws/none"));
        ADD_FAILURE();
    } catch (const framework::IoError& error) {
        EXPECT_EQ(error.message(), "File not found");
    }
    QFile::link(tree.file("gone"), tree.file("ws/dangling"));
    EXPECT_TRUE(adapter.exists(tree.file("ws/dangling")));
}

TEST(VFSPathUtils, ParsesVirtualPaths) {
    using P = QHash<QString, QString>;
    EXPECT_EQ(VFSPathUtils::parseVirtualPath("workspace://x/y"),
              (P{{"scheme", "workspace"}, {"id", ""}, {"path", "x/y"}}));
    EXPECT_EQ(VFSPathUtils::parseVirtualPath("temp://x"), (P{{"scheme", "temp"}, {"id", ""}, {"path", "x"}}));
    EXPECT_EQ(VFSPathUtils::parseVirtualPath("external://a/x"),
              (P{{"scheme", "external"}, {"id", "a"}, {"path", "x"}}));
    EXPECT_EQ(VFSPathUtils::parseVirtualPath("external://a"),
              (P{{"scheme", "external"}, {"id", "a"}, {"path", ""}}));
    EXPECT_EQ(VFSPathUtils::parseVirtualPath("skill://s/SKILL.md"),
              (P{{"scheme", "skill"}, {"id", "s"}, {"path", "SKILL.md"}}));
    EXPECT_EQ(VFSPathUtils::parseVirtualPath("note://x"), std::nullopt);
    EXPECT_EQ(VFSPathUtils::getRelativePath("note://x"), "");
    EXPECT_EQ(VFSPathUtils::workspacePath("/a/b"), "workspace://a/b");
    EXPECT_EQ(VFSPathUtils::workspacePath(""), "workspace://");
    EXPECT_TRUE(ReservedDirectoryNames::isInboxPath("/inbox/a"));
    EXPECT_FALSE(ReservedDirectoryNames::isInboxPath("inboxes"));
    EXPECT_EQ(VFSException("m", "v", "p").text(), "VFSException: m (virtual: v) (physical: p)");
}

TEST(PathNormalizer, Table) {
    const PathNormalizer& n = PathNormalizer::instance();
    const QString home = PathNormalizer::homeDirectory();
    ASSERT_FALSE(home.isEmpty());
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        {"", ""},
        {"~", home},
        {"~/a/./b/../c", home + "/a/c"},
        {"/a//b\\c/../d", "/a/b/d"},
        {"a/../../b", "../b"},
        {"/..", "/"},
        {"//server/share/x/..", "//server/share"},
        {"workspace://a/../b", "workspace://b"},
        {"workspace://../x", "workspace://../x"},
        {"temp://a\\b//c", "temp://a/b/c"},
        {"skill://s/../x", "skill:/x"},
        {"~other/a", "~other/a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(n.normalize(c.input), c.expected) << c.input.toStdString();
    }
    EXPECT_EQ(n.toUnixStyle("//server/share"), "/server/share");
    EXPECT_EQ(n.normalizeSeparators("\\\\server\\\\x"), "//server/x");
    EXPECT_EQ(n.join("/a/b", "../c"), "/a/c");
    EXPECT_EQ(n.join("/a/b", "/c"), "/c");
}

TEST(PathResolver, StoresNormalisedFolders) {
    PathResolver& resolver = PathResolver::instance();
    resolver.reset();
    resolver.setCurrentDirectory("a/./b");
    EXPECT_EQ(resolver.currentDirectory(), "a/b");
    resolver.setWorkspaceRoot("/w//ws/");
    EXPECT_EQ(resolver.workspaceRoot(), "/w/ws");
    resolver.setCurrentDirectory("sub/../docs");
    EXPECT_EQ(resolver.currentDirectory(), "/w/ws/docs");
    resolver.setCurrentDirectory("/x/../y");
    EXPECT_EQ(resolver.currentDirectory(), "/y");
    resolver.registerExternalDirectory("t1", "Task", "/data/t1",
                                       QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()), true);
    EXPECT_EQ(
        resolver.externalDirectories().at("t1").toJson().dump(),
        R"({"id":"t1","name":"Task","physicalPath":"/data/t1","registeredAt":"1970-01-01T00:00:00.000Z","isPersistent":true})");
    const ResolvedPath resolved{"kivo://a", "/k/a", "kivo://a", true};
    EXPECT_EQ(resolved.toString(),
              "ResolvedPath(virtual: kivo://a, physical: /k/a, type: PathType.workspace)");
    EXPECT_EQ(resolved.toJson()["requiredPermission"], "none");
    resolver.reset();
}

// Host roots are rewritten only where they stand as whole path components.
TEST(VFSPathTransformer, RewritesWholeComponentsOnly) {
    TempTree tree;
    VFSContext vfs("v", VFSPolicy{}, tree.file("ws"));
    vfs.initialize();
    vfs.registerExternalDir("docs", tree.file("ext"));
    const QString ws = vfs.workspaceRoot();
    const VFSPathTransformer transformer(vfs);
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"saved " + ws + "/artifacts/r.md", "saved workspace://artifacts/r.md"},
        {"root " + ws, "root workspace://"},
        {"(" + ws + ")", "(workspace://)"},
        {ws + "2/f and " + ws + "/f", ws + "2/f and workspace://f"},
        {ws + "_old/f", ws + "_old/f"},
        {"/x" + ws + "/f", "/x" + ws + "/f"},
        {tree.file("ext/a.pdf") + " " + tree.file("ext"), "external://docs/a.pdf external://docs/"},
        {tree.file("ext2/a.pdf"), tree.file("ext2/a.pdf")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(transformer.physicalToVirtual(c.text), c.expected) << c.text.toStdString();
    }
    EXPECT_TRUE(VFSPathTransformer::containsPhysicalPaths("at C:\\Users\\x"));
    EXPECT_TRUE(VFSPathTransformer::containsPhysicalPaths("D:\\data"));
    EXPECT_TRUE(VFSPathTransformer::containsPhysicalPaths("/home/u/x"));
    EXPECT_FALSE(VFSPathTransformer::containsPhysicalPaths("/srv/u/x"));
    // Without a home-folder pattern the text is left alone, even when it holds the root.
    if (!VFSPathTransformer::containsPhysicalPaths(ws + "/")) {
        EXPECT_EQ(transformer.sanitize(ws + "/a"), ws + "/a");
    }
}

TEST(VFSContextManager, PromptSection) {
    TempTree tree;
    VFSContextManager manager;
    EXPECT_FALSE(manager.isInitialized());
    EXPECT_EQ(manager.getAIPromptExtension(), "");
    auto context = manager.initializeForSession("s1", tree.file("new/ws"));
    EXPECT_TRUE(manager.isInitialized());
    EXPECT_TRUE(tree.exists("new/ws/inbox/records"));
    const QString plain = manager.getAIPromptExtension();
    EXPECT_TRUE(plain.startsWith("## 虚拟文件系统\n\n你正在一个虚拟文件系统 (VFS) 中工作。"));
    EXPECT_TRUE(plain.contains(
        "4. **路径格式正确** - 确保路径格式为 `scheme://path/to/file.ext`\n\n### 工作区结构\n"));
    EXPECT_TRUE(plain.endsWith("| `workspace://cache/` | 读写 | 临时缓存目录，用于存储临时文件 |\n\n\n\n"));
    EXPECT_FALSE(plain.contains("#### 外部目录"));
    context->registerExternalDir("docs", tree.file("docs"), "参考文档", {}, true);
    context->registerExternalDir("out", tree.file("out"), "输出");
    EXPECT_TRUE(manager.getAIPromptExtension().endsWith(
        "#### 外部目录\n\n以下是用户授权访问的外部目录：\n\n- `external://docs/` (只读) - 参考文档\n"
        "- `external://out/` (读写) - 输出\n\n\n"));
    manager.dispose();
    EXPECT_FALSE(manager.isInitialized());
}

}  // namespace
}  // namespace qd::tessary
