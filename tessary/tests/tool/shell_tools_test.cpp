#include "tessary/core/tool/sandboxed_process.h"
#include "tessary/core/tool/tools/bash_tool.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/tests/tool/tool_test_support.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using tooltest::ManagerFixture;
using tooltest::TempTree;

TEST(BashTool, EnvelopesAndExitCodes) {
    TempTree tree;
    ManagerFixture fixture(tree.path());
    const auto ok = fixture.run("bash", Json{{"command", "echo hello"}});
    EXPECT_EQ(ok.title, "Command completed");
    EXPECT_EQ(ok.output, "<bash complete=\"true\" bytes=\"6\">\nhello\n\n</bash>\n");
    EXPECT_EQ(ok.metadata.extra["exitCode"], 0);
    EXPECT_EQ(fixture.run("bash", Json{{"command", "true"}}).output,
              "<bash complete=\"true\">(no output)</bash>\n");
    const auto failed = fixture.run("bash", Json{{"command", "echo out; exit 3"}});
    EXPECT_EQ(failed.title, "Command failed");
    EXPECT_EQ(failed.output, "<bash complete=\"true\">(no output)</bash>\n");
    EXPECT_EQ(fixture.run("bash", Json{{"command", "pwd"}}).output,
              QString("<bash complete=\"true\" bytes=\"%1\">\n%2\n\n</bash>\n")
                  .arg(tree.path().size() + 1)
                  .arg(tree.path()));
    const auto guarded = fixture.run("bash", Json{{"command", "cat temp://x workspace://inbox/a.md"}});
    EXPECT_EQ(guarded.title, "Invalid bash command");
    EXPECT_TRUE(guarded.output.startsWith("Cannot use bash with VFS virtual paths (e.g. workspace://...)."));
}

TEST(BashTool, TruncationCountsUtf16Units) {
    const QString text = QString("0123456789\n").repeated(22) + "abcdefgh";
    ASSERT_EQ(text.size(), 250);
    const QString cut = BashTool::truncateOutput(text, 100);
    EXPECT_TRUE(cut.startsWith("<bash complete=\"false\" bytes=\"250\" truncated=\"150\">\n"));
    EXPECT_TRUE(cut.contains(QString("0123456789\n").repeated(8) + "0123456789\n</bash>\n"));
    EXPECT_EQ(BashTool::truncateOutput(QString(30, 'x'), 10),
              "<bash complete=\"false\" bytes=\"30\" truncated=\"20\">\nxxxxxxxxxx\n</bash>\n");
}

TEST(BashTool, TimeOutKillsTheWholeGroup) {
    TempTree tree;
    ManagerFixture fixture(tree.path());
    const auto result =
        fixture.run("bash", Json{{"command", "(sleep 30; touch late) & sleep 30"}, {"timeout", 300}});
    EXPECT_EQ(result.title, "Command timed out");
    EXPECT_EQ(result.output, "Command timed out after 300ms");
    EXPECT_EQ(fixture.run("bash", Json{{"command", "echo x"}, {"timeout", 0}}).output,
              "Command timed out after 0ms");
    QProcess check;
    check.start("pgrep", {"-f", "sleep 30; touch late"});
    check.waitForFinished(5000);
    EXPECT_TRUE(check.readAllStandardOutput().trimmed().isEmpty())
        << "the background child died with its group";
}

TEST(BashTool, NonUtf8OutputKeepsTheExitCode) {
    TempTree tree;
    ManagerFixture fixture(tree.path());
    const auto ok = fixture.run("bash", Json{{"command", "printf 'caf\\351\\n'"}});
    EXPECT_EQ(ok.title, "Command completed");
    EXPECT_EQ(ok.metadata.extra["exitCode"], 0);
    EXPECT_TRUE(ok.output.contains(QString("caf") + QChar(0xFFFD)));
    EXPECT_EQ(fixture.run("bash", Json{{"command", "printf '\\351' >&2; exit 4"}}).title, "Command failed");
}

TEST(BashTool, LargeOutputIsCapped) {
    TempTree tree;
    ManagerFixture fixture(tree.path());
    const auto result = fixture.run(
        "bash", Json{{"command", "head -c 5000000 /dev/zero | tr '\\0' 'a'"}, {"maxOutput", 1000}});
    EXPECT_TRUE(
        result.output.startsWith("<bash complete=\"false\" bytes=\"5000000\" truncated=\"4999000\">"));
    EXPECT_LT(result.output.size(), 2000);
}

TEST(BashTool, EnvironmentIsScrubbed) {
    TempTree tree;
    qputenv("OPENAI_API_KEY", "sk-test");
    qputenv("BOCHA_API_KEY", "bocha");
    qputenv("QD_GATEWAY_URL", "http://x");
    qputenv("GITHUB_TOKEN", "tok");
    ManagerFixture fixture(tree.path());
    const auto result = fixture.run("bash", Json{{"command", "env"}});
    qunsetenv("OPENAI_API_KEY");
    qunsetenv("BOCHA_API_KEY");
    qunsetenv("QD_GATEWAY_URL");
    qunsetenv("GITHUB_TOKEN");
    EXPECT_TRUE(result.output.contains("PATH="));
    for (const char* name : {"OPENAI_API_KEY", "BOCHA_API_KEY", "QD_GATEWAY_URL", "GITHUB_TOKEN"}) {
        EXPECT_FALSE(result.output.contains(name)) << name;
    }
}

TEST(BashTool, QuotingRetry) {
    TempTree tree;
    tree.write("My Files/a.txt", "x");
    ManagerFixture fixture(tree.path());
    const QString dir = tree.file("My Files");
    // The first run fails naming the whole path; the retry quotes it and succeeds.
    const QString command = QString(
                                "ls %1 >/dev/null 2>&1 || { echo \"ls: cannot access '%1': No such file or "
                                "directory\" >&2; exit 2; }")
                                .arg(dir);
    const auto fixed = fixture.run("bash", Json{{"command", command.toStdString()}});
    EXPECT_EQ(fixed.title, "Command completed (with auto-fix)");
    EXPECT_EQ(fixed.metadata.extra["autoFixed"], true);
    EXPECT_TRUE(QString::fromStdString(fixed.metadata.extra["fixedCommand"].get<std::string>())
                    .startsWith("ls \"" + dir + "\" >/dev/null"));

    EXPECT_EQ(BashTool::tryFixPathQuoting("ls /tmp/My Files",
                                          "ls: cannot access '/tmp/My Files': No such file or directory"),
              std::optional<QString>("ls \"/tmp/My Files\""));
    EXPECT_FALSE(
        BashTool::tryFixPathQuoting("ls /tmp/My", "ls: cannot access '/tmp/My': No such file or directory"));
    EXPECT_EQ(BashTool::quotePathInCommand("cat /a/My Files -n | wc", "/a/My Filez"),
              std::optional<QString>("cat \"/a/My Files -n\" | wc"));
    EXPECT_TRUE(BashTool::shouldRetryWithQuoting("zsh: command not found: ./run"));
    EXPECT_FALSE(BashTool::shouldRetryWithQuoting("permission denied"));
}

TEST(BashTool, RewritesHostPathsIntoVirtualOnes) {
    TempTree tree;
    tree.write("ws/inbox/a.md", "x");
    ManagerFixture fixture(tree.path());
    fixture.manager.initializeVFS("s", tree.file("ws"));
    const auto result = fixture.run("bash", Json{{"command", "ls \"$PWD\"/inbox/a.md"}});
    EXPECT_TRUE(result.output.contains("workspace://inbox/a.md")) << result.output.toStdString();
}

class GitRepo : public ::testing::Test {
protected:
    void SetUp() override {
        git({"init", "-q"});
        git({"config", "user.name", "Test"});
        git({"config", "user.email", "test@example.invalid"});
        tree.write("base.md", "base\n");
        git({"add", "-A"});
        git({"commit", "-q", "-m", "base"});
    }
    QString git(const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(tree.path());
        process.start("git", arguments);
        process.waitForFinished(20000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    TempTree tree;
};

TEST_F(GitRepo, CommitStagesNamedFilesAndKeepsTheMessage) {
    tree.write("a.md", "a");
    ManagerFixture fixture(tree.path());
    const QString message = "fix: \"quotes\" $HOME; rm -rf /";
    const auto result = fixture.run("git_commit", Json{{"message", message.toStdString()},
                                                       {"files", Json::array({"a.md", "missing.md"})}});
    EXPECT_EQ(result.title, "Commit created");
    EXPECT_TRUE(result.output.startsWith("✅ Commit created:\n"));
    EXPECT_EQ(result.metadata.extra["stagedFiles"].dump(), R"(["a.md"])");
    const QString hash = QString::fromStdString(result.metadata.extra["commitHash"].get<std::string>());
    EXPECT_EQ(hash.size(), 40);
    EXPECT_EQ(git({"log", "-1", "--format=%s"}).trimmed(), message);
    EXPECT_EQ(fixture.run("git_commit", Json{{"message", "again"}}).title, "No changes to commit");
}

TEST_F(GitRepo, DiffCutsLongDiffs) {
    ManagerFixture fixture(tree.path());
    EXPECT_EQ(fixture.run("git_diff", Json::object()).title, "No changes");
    QByteArray lines;
    for (int i = 0; i < 600; ++i) {
        lines += "line\n";
    }
    tree.write("base.md", lines);
    // Other arguments than the first call, which the cache still answers for five minutes.
    const auto diff = fixture.run("git_diff", Json{{"maxLines", 500}});
    ASSERT_TRUE(diff.metadata.extra.contains("lineCount")) << diff.output.toStdString();
    const int count = diff.metadata.extra["lineCount"].get<int>();
    EXPECT_TRUE(
        diff.output.endsWith(QString("\n\n... (diff truncated, showing 500 of %1 lines)").arg(count)));
    EXPECT_EQ(diff.metadata.extra["truncated"], true);
    git({"add", "base.md"});
    const auto staged = fixture.run("git_diff", Json{{"staged", true}, {"file", "base.md"}});
    EXPECT_EQ(staged.metadata.extra["hasChanges"], true);
    EXPECT_EQ(staged.metadata.extra["file"], "base.md");
}

TEST(GitTools, OutsideARepository) {
    TempTree tree;
    ManagerFixture fixture(tree.path());
    EXPECT_EQ(fixture.run("git_commit", Json{{"message", "m"}}).title, "Not a Git Repository");
    EXPECT_EQ(fixture.run("git_diff", Json::object()).title, "Diff failed");
}

}  // namespace
}  // namespace qd::tessary
