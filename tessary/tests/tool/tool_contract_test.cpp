#include "tessary/core/tool/tool_cache.h"
#include "tessary/core/tool/tool_exceptions.h"
#include "tessary/core/tool/truncation/output_truncator.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/tests/tool/tool_test_support.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace qd::tessary {
namespace {

using framework::Json;
using tooltest::TempTree;

TEST(ToolExecutionResult, ErrorMarksFailureKeepingKeyOrder) {
    ToolMetadata metadata;
    metadata.truncated = true;
    metadata.extra = Json{{"error", false}, {"filePath", "a.md"}};
    const auto result =
        ToolExecutionResult::error("boom", "Failed", ToolErrorContinuation::haltConversation, metadata);
    EXPECT_EQ(result.metadata.extra.dump(),
              R"({"error":true,"filePath":"a.md","errorContinuation":"haltConversation"})");
    EXPECT_EQ(result.metadata.truncated, std::optional<bool>(true));
    EXPECT_TRUE(result.isError());
    EXPECT_EQ(result.errorContinuation(), ToolErrorContinuation::haltConversation);

    const auto plain = ToolExecutionResult::error("x", "y");
    EXPECT_EQ(plain.metadata.extra.dump(), R"({"error":true,"errorContinuation":"returnToModel"})");
}

TEST(ToolExecutionResult, ErrorTextIsNotAFailure) {
    ToolMetadata metadata;
    metadata.extra = Json{{"error", "no_edits"}};
    EXPECT_FALSE(ToolExecutionResult::success("x", "y", metadata).isError());
}

TEST(ToolExecutionResult, JsonFormsFollowTheAttachmentList) {
    auto result = ToolExecutionResult::success("out", "Title");
    EXPECT_EQ(result.toJson().dump(), R"({"title":"Title","output":"out","metadata":{}})");
    result.attachments = QList<FileAttachment>{};
    EXPECT_EQ(result.toJson()["attachments"].dump(), "[]");
    result.attachments->append(
        FileAttachment{"1", "s", "m", "file", "image/png", "data:image/png;base64,AA=="});
    EXPECT_EQ(
        result.toJson()["attachments"][0].dump(),
        R"({"id":"1","session_id":"s","message_id":"m","type":"file","mime":"image/png","url":"data:image/png;base64,AA=="})");
    ToolMetadata metadata;
    metadata.outputPath = "/x";
    metadata.extra = Json{{"outputPath", "/y"}};
    EXPECT_EQ(metadata.toJson().dump(), R"({"outputPath":"/y"})");
}

TEST(ToolContext, CopyWithKeepsOrReplacesTheFileSystem) {
    TempTree tree;
    ToolContext context;
    context.sessionId = "s";
    context.extra = Json{{"executionId", "e1"}};
    context.vfsContext = std::make_shared<VFSContext>("v", VFSPolicy{}, tree.path());
    EXPECT_FALSE(context.hasVFS());
    EXPECT_EQ(context.executionId(), std::optional<QString>("e1"));
    EXPECT_EQ(context.copyWith().vfsContext, context.vfsContext);
    auto other = std::make_shared<VFSContext>("w", VFSPolicy{}, tree.path());
    other->initialize();
    EXPECT_TRUE(context.copyWith(other).hasVFS());
}

TEST(ToolExceptions, TextsNameToolAndArguments) {
    EXPECT_STREQ(ToolNotFoundException("nope").what(), "ToolNotFoundException: nope");
    EXPECT_STREQ(ToolValidationException("read_file", Json{{"filePath", 1}}).what(),
                 R"(ToolValidationException: read_file with params: {"filePath":1})");
}

TEST(ToolExecutionCache, KeysSortArgumentsAndScope) {
    EXPECT_EQ(
        ToolExecutionCache::cacheKey("read_file", Json{{"limit", 50}, {"filePath", "a.md"}}, std::nullopt),
        "global:read_file:filePath=a.md,limit=50");
    EXPECT_EQ(ToolExecutionCache::cacheKey("glob", Json::object(), QString("vfs1")), "vfs1:glob:");
}

TEST(ToolExecutionCache, EntriesLiveFiveMinutesFromStoring) {
    test::FakeClock clock;
    ToolExecutionCache cache(clock);
    const Json params{{"filePath", "a"}};
    cache.put("read_file", params, ToolExecutionResult::success("x", "t"), std::nullopt);
    clock.setNowMs(clock.nowMs() + 299'000);
    EXPECT_TRUE(cache.get("read_file", params, std::nullopt));
    clock.setNowMs(clock.nowMs() + 1'000);
    EXPECT_TRUE(cache.get("read_file", params, std::nullopt)) << "exactly 300 s is still a hit";
    clock.setNowMs(clock.nowMs() + 1);
    EXPECT_FALSE(cache.get("read_file", params, std::nullopt));
    EXPECT_EQ(cache.size(), 0);
    EXPECT_FALSE(cache.get("read_file", params, QString("vfs")));
}

TEST(ToolExecutionCache, EvictsLeastRecentlyUsedEvenWhenReplacing) {
    test::FakeClock clock;
    ToolExecutionCache cache(clock);
    for (int i = 0; i < ToolExecutionCache::maxSize; ++i) {
        clock.setNowMs(clock.nowMs() + 1);
        cache.put("grep", Json{{"pattern", i}}, ToolExecutionResult::success("x", "t"), std::nullopt);
    }
    clock.setNowMs(clock.nowMs() + 1);
    ASSERT_TRUE(cache.get("grep", Json{{"pattern", 0}}, std::nullopt));
    cache.put("grep", Json{{"pattern", 5}}, ToolExecutionResult::success("y", "t"), std::nullopt);
    EXPECT_EQ(cache.size(), ToolExecutionCache::maxSize - 1) << "entry 1 went, entry 5 was replaced";
    EXPECT_FALSE(cache.get("grep", Json{{"pattern", 1}}, std::nullopt));
    EXPECT_EQ(cache.get("grep", Json{{"pattern", 5}}, std::nullopt)->output, "y");
}

TEST(ToolExecutionCache, PathInvalidationDropsReadsAboveAndBelow) {
    test::FakeClock clock;
    ToolExecutionCache cache(clock);
    const auto ok = ToolExecutionResult::success("x", "t");
    cache.put("read_file", Json{{"filePath", "a"}}, ok, std::nullopt, {"/w/a.md"});
    cache.put("read_file", Json{{"filePath", "b"}}, ok, std::nullopt, {"/w/b.md"});
    cache.put("grep", Json{{"pattern", "x"}}, ok, std::nullopt, {"/w"});
    cache.put("glob", Json{{"pattern", "x"}}, ok, std::nullopt, {"/other"});
    cache.invalidatePaths({"/w/a.md"});
    EXPECT_FALSE(cache.get("read_file", Json{{"filePath", "a"}}, std::nullopt));
    EXPECT_FALSE(cache.get("grep", Json{{"pattern", "x"}}, std::nullopt));
    EXPECT_TRUE(cache.get("read_file", Json{{"filePath", "b"}}, std::nullopt));
    EXPECT_TRUE(cache.get("glob", Json{{"pattern", "x"}}, std::nullopt));
    cache.invalidateTool("glob");
    EXPECT_FALSE(cache.get("glob", Json{{"pattern", "x"}}, std::nullopt));
}

TEST(OutputTruncator, LimitsAndNotices) {
    TempTree tree;
    const OutputTruncator truncator(tree.file("out"));
    QStringList tenThousand;
    for (int i = 0; i < 10000; ++i) {
        tenThousand.append("line");
    }
    EXPECT_FALSE(truncator.truncate(tenThousand.join('\n')).truncated);

    tenThousand.append("extra");
    const TruncationResult lines = truncator.truncate(tenThousand.join('\n'));
    ASSERT_TRUE(lines.truncated);
    EXPECT_TRUE(
        lines.content.endsWith(QString("(Showing 10000 of 10001 lines. Use offset parameter to read beyond "
                                       "line 10000.)\n(Full output saved to: %1)")
                                   .arg(*lines.outputPath)));
    EXPECT_FALSE(lines.content.contains("Output truncated at"));

    const QString wide(200000, 'x');
    const TruncationResult chars = truncator.truncate(wide);
    EXPECT_TRUE(chars.content.startsWith(
        "\n\n(Output truncated at 102400 bytes (0.19MB) of content.\n(Showing 0 of 1"));
    QFile saved(*chars.outputPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.size(), 200000);
}

TEST(OutputTruncator, SavesPrivatelyUnderRandomNames) {
    TempTree tree;
    const OutputTruncator truncator(tree.file("spill"));
    const QString a = *truncator.truncate(QString(200000, 'a')).outputPath;
    const QString b = *truncator.truncate(QString(200000, 'b')).outputPath;
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(tree.file("spill") + "/tool_output_"));
    struct stat folder;
    struct stat file;
    ASSERT_EQ(stat(tree.file("spill").toLocal8Bit().constData(), &folder), 0);
    ASSERT_EQ(stat(a.toLocal8Bit().constData(), &file), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
}

TEST(OutputTruncator, FailedSaveStillCuts) {
    TempTree tree;
    tree.write("blocker", "not a folder");
    const OutputTruncator truncator(tree.file("blocker/sub"));
    const TruncationResult result = truncator.truncate(QString(200000, 'x'));
    EXPECT_TRUE(result.truncated);
    EXPECT_EQ(result.outputPath, std::optional<QString>(QString()));
    EXPECT_FALSE(result.content.contains("Full output saved"));
}

}  // namespace
}  // namespace qd::tessary
