#include "tessary/core/tool/glob_pattern.h"
#include "tessary/core/tool/tools/glob_tool.h"
#include "tessary/core/tool/tools/search_replace_tool.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/tests/tool/tool_test_support.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using tooltest::ManagerFixture;
using tooltest::TempTree;

// Nested and hidden folders, a link loop, a link to outside, names with spaces, a non-UTF-8 file.
struct SearchTree {
    TempTree tree;
    TempTree outside;
    SearchTree() {
        tree.write("a.md", "TODO one\nnothing\n");
        tree.write("notes/deep/b.md", "todo two\nTODO three TODO\n");
        tree.write(".hidden/c.md", "TODO hidden\n");
        tree.write(".git/config", "TODO in git\n");
        tree.write("with space/d e.md", "TODO spaced\n");
        tree.write("latin1.txt", "TODO caf\xe9\n");
        tree.write("img.PNG", "TODO not an image\n");
        outside.write("secret.md", "TODO outside\n");
        QFile::link(tree.path(), tree.file("notes/loop"));
        QFile::link(outside.path(), tree.file("escape"));
    }
};

TEST(GlobPattern, MatchingRules) {
    const struct {
        const char* pattern;
        const char* path;
        bool matches;
    } cases[] = {
        {"**/*.md", "a.md", true},         {"**/*.md", "x/y/a.md", true},       {"*.md", "x/a.md", false},
        {"src/**/*.md", "src/a.md", true}, {"src/**/*.md", "src/x/a.md", true}, {"*.md", ".hidden.md", true},
        {"?.md", "ab.md", false},          {"[ab].md", "b.md", true},           {"[!ab].md", "c.md", true},
        {"*.{md,txt}", "a.txt", true},     {"a\\b.md", "a/b.md", true},         {"*.md", "a.MD", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GlobPattern(c.pattern).matches(c.path), c.matches) << c.pattern << " ~ " << c.path;
    }
    EXPECT_THROW(GlobPattern("[z-a]"), GlobFormatError);
}

TEST(GlobTool, WalksEverythingButLinks) {
    SearchTree t;
    ManagerFixture fixture(t.tree.path());
    const auto all = fixture.run("glob", Json{{"pattern", "**/*.md"}});
    QStringList matches;
    for (const auto& m : all.metadata.extra["matches"]) {
        matches.append(QString::fromStdString(m.get<std::string>()).mid(t.tree.path().size() + 1));
    }
    EXPECT_EQ(matches, (QStringList{".hidden/c.md", "a.md", "notes/deep/b.md", "with space/d e.md"}));
    EXPECT_TRUE(
        all.output.startsWith("Found 4 files matching pattern: **/*.md\nSearch path: " + t.tree.path()));
    const auto top = fixture.run("glob", Json{{"pattern", "*.md"}});
    EXPECT_EQ(top.metadata.extra["matchCount"], 1);
    EXPECT_TRUE(top.output.startsWith("Found 1 file matching pattern: *.md"));
    EXPECT_EQ(fixture.run("glob", Json{{"pattern", ""}}).output,
              "No files found matching pattern: (empty pattern)");
    const auto none = fixture.run("glob", Json{{"pattern", "*.xyz"}});
    EXPECT_TRUE(none.output.contains("Files that exist under the search root (sample):"));
    EXPECT_EQ(fixture.run("glob", Json{{"pattern", "[z-a]"}}).title, "Search failed");
}

TEST(GlobTool, ListingForms) {
    TempTree tree;
    for (int i = 0; i < 11; ++i) {
        tree.write(QString("one/f%1.md").arg(i, 2, 10, QChar('0')), "x");
        tree.write(QString("two/f%1.md").arg(i, 2, 10, QChar('0')), "x");
    }
    ManagerFixture fixture(tree.path());
    const auto grouped = fixture.run("glob", Json{{"pattern", "**/*.md"}});
    EXPECT_TRUE(grouped.output.contains(
        "Files by directory:\n  one/ (11 files)\n  two/ (11 files)\n\nSample file from each directory:\n  " +
        tree.file("one/f00.md")));

    TempTree flat;
    for (int i = 0; i < 21; ++i) {
        flat.write(QString("f%1.md").arg(i, 2, 10, QChar('0')), "x");
    }
    ManagerFixture flatFixture(flat.path());
    const auto listed = flatFixture.run("glob", Json{{"pattern", "*.md"}});
    EXPECT_TRUE(listed.output.contains("Showing first 20 files:"));
    EXPECT_TRUE(listed.output.contains("... and 1 more file\n💡 Tip"));
}

TEST(GlobTool, VirtualRootsAndUnavailableRoots) {
    TempTree tree;
    tree.write("ws/inbox/a.md", "x");
    tree.write("ext/b.md", "x");
    ToolContext context;
    context.vfsContext = std::make_shared<VFSContext>("v", VFSPolicy{}, tree.file("ws"));
    context.vfsContext->initialize();
    context.vfsContext->registerExternalDir("lib", tree.file("ext"));
    ManagerFixture fixture(tree.path());
    const auto found = fixture.run("glob", Json{{"pattern", "**/*.md"}}, context);
    EXPECT_EQ(found.metadata.extra["matches"].dump(), R"(["workspace://inbox/a.md"])");
    const auto missing =
        fixture.run("glob", Json{{"pattern", "*.md"}, {"path", "external://missing/"}}, context);
    EXPECT_FALSE(missing.isError());
    EXPECT_TRUE(missing.output.contains("Available search roots: workspace://, temp://, external://lib/"));
    EXPECT_EQ(missing.metadata.extra["matchCount"], 0);
}

TEST(GrepTool, SearchesLinesWithLimits) {
    SearchTree t;
    ManagerFixture fixture(t.tree.path());
    const auto all = fixture.run("grep", Json{{"pattern", "TODO"}});
    const QString out = all.output;
    EXPECT_TRUE(out.contains("a.md:1\n  TODO one"));
    EXPECT_TRUE(out.contains("notes/deep/b.md:2\n  TODO three TODO"));
    EXPECT_TRUE(out.contains(".git/config:1"));
    EXPECT_TRUE(out.contains("with space/d e.md:1"));
    EXPECT_FALSE(out.contains("latin1")) << "non-UTF-8 files are skipped";
    EXPECT_FALSE(out.contains("outside")) << "a link out of the workspace is not followed";
    EXPECT_EQ(out.count("notes/deep/b.md:2"), 1) << "the link loop is entered once";
    EXPECT_EQ(all.metadata.extra["matchCount"], 6);

    EXPECT_EQ(fixture.run("grep", Json{{"pattern", "TODO"}, {"maxResults", 2}}).metadata.extra["matchCount"],
              2);
    EXPECT_EQ(fixture.run("grep", Json{{"pattern", "TODO"}, {"maxResults", 0}}).output,
              "No matches found for pattern: TODO");
    EXPECT_TRUE(fixture.run("grep", Json{{"pattern", "todo"}, {"ignoreCase", true}, {"filePattern", "*.md"}})
                    .output.startsWith("a.md:1"));
    const auto deep = fixture.run("grep", Json{{"pattern", "todo"}, {"filePattern", "**/*.md"}});
    EXPECT_EQ(deep.output, "notes/deep/b.md:1\n  todo two");
    const auto bad = fixture.run("grep", Json{{"pattern", "("}});
    EXPECT_EQ(bad.title, "Invalid regex");
    EXPECT_TRUE(bad.output.startsWith("Invalid regular expression: "));
}

TEST(GrepTool, SkipsOversizedFiles) {
    TempTree tree;
    QByteArray huge(int(17 * 1024 * 1024), 'x');
    huge.append("\nNEEDLE\n");
    tree.write("huge.txt", huge);
    tree.write("small.txt", "NEEDLE\n");
    ManagerFixture fixture(tree.path());
    EXPECT_EQ(fixture.run("grep", Json{{"pattern", "NEEDLE"}}).output, "small.txt:1\n  NEEDLE");
}

TEST(SearchReplaceTool, PreviewsAndAppliesExactlyThat) {
    TempTree tree;
    tree.write("a.md", "x\nx\nfoo foo\n");
    tree.write("b.md", "foo at start\nand foo\n");
    tree.write("c.PNG", "foo");
    QByteArray seven;
    for (int i = 0; i < 7; ++i) {
        seven += "foo\n";
    }
    tree.write("many.txt", seven);
    ManagerFixture fixture(tree.path());

    const auto preview = fixture.run("search_and_replace", Json{{"search", "foo"}, {"replace", "bar"}});
    EXPECT_EQ(preview.title, "Preview changes");
    EXPECT_TRUE(preview.output.contains("a.md: 1 matches\n  Line 3: foo foo → bar bar"));
    EXPECT_TRUE(preview.output.contains("  ... (2 more)"));
    EXPECT_FALSE(preview.output.contains("c.PNG"));
    EXPECT_TRUE(preview.output.endsWith("(Dry run - no files were modified)"));
    EXPECT_EQ(tree.read("a.md"), "x\nx\nfoo foo\n");

    const auto anchored = fixture.run("search_and_replace", Json{{"search", "^foo"},
                                                                 {"replace", "X"},
                                                                 {"useRegex", true},
                                                                 {"filePattern", "b.md"},
                                                                 {"dryRun", false}});
    EXPECT_TRUE(anchored.output.contains("Line 1: foo at start → X at start"));
    EXPECT_EQ(tree.read("b.md"), "X at start\nand foo\n") << "the file gets what the preview showed";

    tree.write("css.md", "width: 12px;\n");
    fixture.run("search_and_replace", Json{{"search", "(\\d+)px"},
                                           {"replace", "$1em"},
                                           {"useRegex", true},
                                           {"filePattern", "css.md"},
                                           {"dryRun", false}});
    EXPECT_EQ(tree.read("css.md"), "width: 12em;\n");

    const auto upper =
        fixture.run("search_and_replace", Json{{"search", "FOO"}, {"replace", "x"}, {"ignoreCase", true}});
    EXPECT_EQ(upper.title, "No matches found");
    EXPECT_EQ(upper.output, "No matches found for pattern: \"FOO\"");
    EXPECT_EQ(
        fixture.run("search_and_replace", Json{{"search", "("}, {"replace", ""}, {"useRegex", true}}).title,
        "Execution failed");
}

TEST(SearchReplaceTool, ReportsFilesItCouldNotWrite) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root ignores file permissions";
    }
    TempTree tree;
    tree.write("ok.md", "foo");
    tree.write("locked/ro.md", "foo");
    QFile::setPermissions(tree.file("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ManagerFixture fixture(tree.path());
    const auto result =
        fixture.run("search_and_replace", Json{{"search", "foo"}, {"replace", "bar"}, {"dryRun", false}});
    QFile::setPermissions(tree.file("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(result.isError());
    EXPECT_TRUE(result.output.contains("Failed to write 1 files (left unchanged):\n  locked/ro.md: "));
    EXPECT_EQ(tree.read("ok.md"), "bar");
    EXPECT_EQ(tree.read("locked/ro.md"), "foo");
}

TEST(SearchReplaceTool, VirtualApplySkipsReadOnlyFolders) {
    TempTree tree;
    tree.write("ws/inbox/a.md", "foo");
    tree.write("ws/notes/a.md", "foo");
    ManagerFixture fixture(tree.path());
    fixture.manager.initializeVFS("s", tree.file("ws"));
    const auto dry = fixture.run("search_and_replace", Json{{"search", "foo"}, {"replace", "bar"}});
    EXPECT_EQ(dry.metadata.extra["fileCount"], 2);
    fixture.run("search_and_replace", Json{{"search", "foo"}, {"replace", "bar"}, {"dryRun", false}});
    EXPECT_EQ(tree.read("ws/inbox/a.md"), "foo");
    EXPECT_EQ(tree.read("ws/notes/a.md"), "bar");
}

TEST(SearchReplaceTool, GroupExpansion) {
    const QRegularExpression regex("(?<word>[a-z]+)-(\\d)");
    EXPECT_EQ(SearchReplaceTool::replaceWithGroups("ab-1 cd-2", regex, "$2$1 ${word} $$ $&"),
              "1ab ab $ ab-1 2cd cd $ cd-2");
}

}  // namespace
}  // namespace qd::tessary
