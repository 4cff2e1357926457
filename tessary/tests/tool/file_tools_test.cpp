#include "tessary/core/tool/tools/multiedit_tool.h"
#include "tessary/core/tool/tools/read_tool.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/tests/tool/tool_test_support.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using tooltest::ManagerFixture;
using tooltest::TempTree;

TEST(ReadTool, FramesNumberedLines) {
    TempTree tree;
    tree.write("two.md", "a\nb\n");
    ManagerFixture fixture(tree.path());
    const auto result = fixture.run("read_file", Json{{"filePath", "two.md"}});
    EXPECT_EQ(result.output,
              QString("<file path=\"two.md\" lines=\"3\" shown=\"3\" start=\"1\" complete=\"true\">\n"
                      "00001| a\n00002| b\n00003| \n</file>\n"));
    EXPECT_EQ(result.title, "two.md");
    EXPECT_EQ(result.metadata.extra.dump(),
              R"({"virtualPath":"two.md","preview":"a\nb\n","total_lines":3,"lines_read":3,"offset":0})");

    const auto beyond = fixture.run("read_file", Json{{"filePath", "two.md"}, {"offset", 7}});
    EXPECT_TRUE(beyond.output.startsWith(
        "<file path=\"two.md\" lines=\"3\" shown=\"0\" start=\"4\" complete=\"true\">"));
}

TEST(ReadTool, WindowsLongLinesAndBudget) {
    TempTree tree;
    QByteArray big;
    for (int i = 1; i <= 10001; ++i) {
        big += "line " + QByteArray::number(i) + "\n";
    }
    tree.write("big.txt", big);
    tree.write("wide.txt", QByteArray(200000, 'w'));
    tree.write("long.txt", QByteArray(2001, 'l') + "\n");
    QByteArray budget;
    for (int i = 0; i < 150; ++i) {
        budget += QByteArray(1999, 'b') + "\n";
    }
    tree.write("budget.txt", budget);
    ManagerFixture fixture(tree.path());

    const auto window =
        fixture.run("read_file", Json{{"filePath", "big.txt"}, {"offset", 10000}, {"limit", 5}});
    EXPECT_TRUE(
        window.output.startsWith("<file path=\"big.txt\" lines=\"10002\" shown=\"2\" start=\"10001\" "
                                 "complete=\"true\">\n10001| line 10001\n10002| \n"));
    const auto first = fixture.run("read_file", Json{{"filePath", "big.txt"}});
    EXPECT_TRUE(first.output.contains("complete=\"false\" next_offset=\"2000\""));

    const auto longLine = fixture.run("read_file", Json{{"filePath", "long.txt"}});
    EXPECT_TRUE(longLine.output.contains("00001| " + QString(2000, 'l') + "...\n"));

    const auto wide = fixture.run("read_file", Json{{"filePath", "wide.txt"}});
    EXPECT_TRUE(wide.output.contains("00001| " + QString(2000, 'w') + "...\n"));

    const auto cut = fixture.run("read_file", Json{{"filePath", "budget.txt"}});
    EXPECT_TRUE(cut.output.contains("shown=\"102\" start=\"1\" complete=\"false\" next_offset=\"102\""))
        << cut.output.left(200).toStdString();
    EXPECT_TRUE(cut.metadata.truncated.value_or(false))
        << "a frame over 102400 characters goes through the truncator";
    EXPECT_TRUE(cut.metadata.outputPath && QFileInfo::exists(*cut.metadata.outputPath));
}

TEST(ReadTool, BinaryNonUtf8ImagesAndMissingFiles) {
    TempTree tree;
    tree.write("data.bin", "plain");
    tree.write("zeros.txt", QByteArray("ab\0cd", 5));
    tree.write("latin1.txt", "caf\xe9\n");
    tree.write("pic.svg", "<svg/>");
    tree.write("my notes.md", "spaced");
    tree.write("mynotes.md", "joined");
    tree.write("report-final.md", "r");
    ManagerFixture fixture(tree.path());
    EXPECT_EQ(fixture.run("read_file", Json{{"filePath", "data.bin"}}).title, "Binary File");
    EXPECT_EQ(fixture.run("read_file", Json{{"filePath", "zeros.txt"}}).output,
              "Cannot read binary file: zeros.txt");
    const auto latin = fixture.run("read_file", Json{{"filePath", "latin1.txt"}});
    EXPECT_EQ(latin.title, "Read Failed");
    EXPECT_TRUE(latin.output.startsWith("Failed to read file: "));

    ToolContext context;
    context.sessionId = "s1";
    context.messageId = "m1";
    const auto svg = fixture.run("read_file", Json{{"filePath", "pic.svg"}}, context);
    EXPECT_EQ(svg.output, "Image read successfully: pic.svg");
    ASSERT_TRUE(svg.attachments && svg.attachments->size() == 1);
    EXPECT_EQ(svg.attachments->at(0).url, "data:image/svg+xml;base64," + QByteArray("<svg/>").toBase64());
    EXPECT_EQ(svg.attachments->at(0).sessionId, "s1");

    const auto spaced = fixture.run("read_file", Json{{"filePath", "my  notes2.md"}});
    EXPECT_EQ(spaced.title, "File Not Found");
    const auto stripped = fixture.run("read_file", Json{{"filePath", "my note s.md"}});
    EXPECT_EQ(stripped.title, "mynotes.md");

    const auto missing = fixture.run("read_file", Json{{"filePath", "final.md"}});
    EXPECT_EQ(missing.title, "File Not Found");
    EXPECT_TRUE(missing.output.startsWith("File not found: final.md\n\nPossible reasons:"));
    EXPECT_TRUE(missing.output.contains("Did you mean one of these similar files?\n  - " +
                                        tree.file("report-final.md")));
}

TEST(ReadTool, SkillFallbackServesSkillMd) {
    TempTree tree;
    tree.write("skills/writer/SKILL.md", "# Writer");
    ToolContext context;
    context.vfsContext = std::make_shared<VFSContext>("v", VFSPolicy{}, tree.file("ws"));
    context.vfsContext->initialize();
    context.vfsContext->registerSkillDir("writer", tree.file("skills/writer"));
    ManagerFixture fixture(tree.path());
    const auto result = fixture.run("read_file", Json{{"filePath", "skill://writer/guide.md"}}, context);
    EXPECT_TRUE(result.output.startsWith(
        "Note: \"skill://writer/guide.md\" not found. Skill instructions always live in "
        "SKILL.md — serving \"skill://writer/SKILL.md\" instead.\n\n<file path=\"skill://writer/SKILL.md\""))
        << result.output.toStdString();
    EXPECT_EQ(fixture.run("read_file", Json{{"filePath", "skill://writer"}}, context).title,
              "File Not Found");
}

TEST(EditTool, ReplacesFirstOccurrenceOnly) {
    TempTree tree;
    tree.write("a.md", "foo bar foo\n");
    ManagerFixture fixture(tree.path());
    const auto result =
        fixture.run("edit_file", Json{{"filePath", "a.md"}, {"oldText", "foo"}, {"newText", "baz"}});
    EXPECT_EQ(tree.read("a.md"), "baz bar foo\n");
    EXPECT_EQ(result.output, "✅ File edited: a.md");
    EXPECT_EQ(result.metadata.extra["diff"], "--- Original\n- foo\n+++ Modified\n+ baz");

    const struct {
        const char* oldText;
        const char* newText;
        const char* title;
    } failures[] = {{"absent", "x", "Text Not Found"}, {"bar", "bar", "Edit Failed"}};
    for (const auto& f : failures) {
        const auto failed = fixture.run(
            "edit_file", Json{{"filePath", "a.md"}, {"oldText", f.oldText}, {"newText", f.newText}});
        EXPECT_EQ(failed.title, f.title);
    }
    EXPECT_EQ(tree.read("a.md"), "baz bar foo\n");
    fixture.run("edit_file", Json{{"filePath", "a.md"}, {"oldText", "bar "}, {"newText", ""}});
    EXPECT_EQ(tree.read("a.md"), "baz foo\n");
    EXPECT_EQ(fixture.run("edit_file", Json{{"filePath", "b.md"}, {"oldText", "x"}, {"newText", "y"}}).title,
              "File Not Found");
}

TEST(EditTool, VirtualModeRefusesInboxAndCountsChanges) {
    TempTree tree;
    tree.write("ws/inbox/a.md", "one");
    tree.write("ws/notes/a.md", "one\ntwo\n");
    ManagerFixture fixture(tree.path());
    fixture.manager.initializeVFS("s", tree.file("ws"));
    const auto inbox = fixture.run(
        "edit_file", Json{{"filePath", "workspace://inbox/a.md"}, {"oldText", "one"}, {"newText", "x"}});
    EXPECT_EQ(inbox.title, "Read-Only Path");
    const auto sneaky = fixture.run(
        "edit_file",
        Json{{"filePath", "workspace://notes/../inbox/a.md"}, {"oldText", "one"}, {"newText", "x"}});
    EXPECT_EQ(sneaky.title, "Read-Only Path");
    EXPECT_EQ(tree.read("ws/inbox/a.md"), "one");
    const auto edited = fixture.run(
        "edit_file", Json{{"filePath", "workspace://notes/a.md"}, {"oldText", "two"}, {"newText", "2\n3"}});
    EXPECT_EQ(edited.output, "✅ File edited: workspace://notes/a.md\n  Changes: +2 additions, -1 deletions");
    EXPECT_EQ(edited.metadata.extra["virtualPath"], "workspace://notes/a.md");
}

TEST(MultiEditTool, AppliesAllOrNothing) {
    TempTree tree;
    tree.write("a.md", "alpha beta alpha alpha");
    tree.write("b.md", "gamma");
    ManagerFixture fixture(tree.path());
    const auto ok = fixture.run(
        "multiedit",
        Json{{"edits", Json::array({Json{{"filePath", "a.md"}, {"oldText", "beta"}, {"newText", "BETA!"}},
                                    Json{{"filePath", "a.md"}, {"oldText", "BETA!"}, {"newText", "delta"}},
                                    Json{{"filePath", "a.md"}, {"oldText", "alpha"}, {"newText", "A"}},
                                    Json{{"filePath", "b.md"}, {"oldText", "gamma"}, {"newText", "G"}}})}});
    EXPECT_EQ(ok.title, "MultiEdit Completed");
    EXPECT_EQ(
        ok.output,
        "✅ Prepared: a.md\n✅ Prepared: a.md\n✅ Prepared: a.md\n⚠️ Warning: Old text appears 3 "
        "times, only first occurrence replaced\n✅ Prepared: b.md");
    EXPECT_EQ(tree.read("a.md"), "A delta alpha alpha");
    EXPECT_EQ(tree.read("b.md"), "G");

    const QString sixty(60, 'q');
    const auto failed = fixture.run(
        "multiedit",
        Json{
            {"edits",
             Json::array({Json{{"filePath", "b.md"}, {"oldText", "G"}, {"newText", "H"}},
                          Json{{"filePath", "a.md"}, {"oldText", sixty.toStdString()}, {"newText", "x"}}})}});
    EXPECT_TRUE(failed.isError()) << "a failed multi-edit is an error result";
    EXPECT_EQ(failed.output, "Multi-edit failed: Old text not found in a.md: \"" + sixty.left(50) +
                                 "...\"\n\nChanges have been rolled back.");
    EXPECT_EQ(tree.read("b.md"), "G");

    const auto dry = fixture.run(
        "multiedit",
        Json{{"dryRun", true},
             {"edits", Json::array({Json{{"filePath", "b.md"}, {"oldText", "G"}, {"newText", "H"}}})}});
    EXPECT_EQ(dry.output, "Dry-run completed:\n✅ Prepared: b.md\n\nNo files were modified.");
    EXPECT_EQ(tree.read("b.md"), "G");
    EXPECT_EQ(MultiEditTool::shorten(QString(50, 'x')), QString(50, 'x'));
}

TEST(WriteTool, CreatesFoldersAndReplacesAtomically) {
    TempTree tree;
    ManagerFixture fixture(tree.path());
    // Ordinary paths land under the working directory's "artifacts".
    const auto created = fixture.run("write_file", Json{{"filePath", "deep/er/a.md"}, {"content", "x"}});
    EXPECT_EQ(created.metadata.extra["isNewFile"], true);
    EXPECT_EQ(tree.read("artifacts/deep/er/a.md"), "x");
    const auto replaced = fixture.run("write_file", Json{{"filePath", "deep/er/a.md"}, {"content", "y"}});
    EXPECT_EQ(replaced.metadata.extra["isNewFile"], false);
    EXPECT_EQ(tree.read("artifacts/deep/er/a.md"), "y");
}

TEST(WriteTool, ReadOnlyFolderFailsCleanly) {
    TempTree tree;
    tree.write("exports/locked/a.md", "keep");
    QFile::setPermissions(tree.file("exports/locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ManagerFixture fixture(tree.path());
    const auto result = fixture.run("write_file", Json{{"filePath", "exports/locked/a.md"}, {"content", "new"}});
    QFile::setPermissions(tree.file("exports/locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root ignores folder permissions";
    }
    EXPECT_EQ(result.title, "Write Failed");
    EXPECT_EQ(tree.read("exports/locked/a.md"), "keep");
}

}  // namespace
}  // namespace qd::tessary
