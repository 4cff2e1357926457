#include "tessary/core/tool/tool_definition.h"
#include "tessary/core/tool/tool_exceptions.h"
#include "tessary/tests/tool/tool_test_support.h"

#include <QSet>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;

enum class Check { passes, fails, typeError };

// The parameter checks of every registered tool: a wrong value type raises, a missing or empty
// value answers false.
TEST(ToolCatalogue, ParameterChecksOfEveryRegisteredTool) {
    tooltest::TempTree tree;
    tooltest::ManagerFixture fixture(tree.path());
    const Json edits = Json::array({Json{{"filePath", "a"}, {"oldText", "x"}, {"newText", ""}}});
    const struct {
        const char* tool;
        Json params;
        Check check;
    } cases[] = {
        {"bash", Json{{"command", " "}}, Check::passes},
        {"bash", Json{{"command", ""}}, Check::fails},
        {"bash", Json{{"command", 5}}, Check::typeError},
        {"edit_file", Json{{"filePath", "a"}, {"oldText", "x"}, {"newText", ""}}, Check::passes},
        {"edit_file", Json{{"filePath", "a"}, {"oldText", ""}, {"newText", "y"}}, Check::fails},
        {"git_commit", Json{{"message", ""}}, Check::fails},
        {"git_commit", Json{{"message", "m"}}, Check::passes},
        {"git_diff", Json::object(), Check::passes},
        {"glob", Json{{"pattern", ""}}, Check::passes},
        {"glob", Json::object(), Check::fails},
        {"grep", Json{{"pattern", ""}}, Check::fails},
        {"grep", Json{{"pattern", "x"}}, Check::passes},
        {"multiedit", Json{{"edits", edits}}, Check::passes},
        {"multiedit", Json{{"edits", Json::array({"not a map"})}}, Check::fails},
        {"multiedit", Json{{"edits", Json::array()}}, Check::fails},
        {"question", Json{{"question", "Which file?"}}, Check::passes},
        {"question", Json{{"question", " "}}, Check::fails},
        {"question", Json{{"question", 3}}, Check::fails},
        {"read_document_baseline", Json::object(), Check::passes},
        {"read_file", Json{{"filePath", "a"}, {"offset", 0}}, Check::passes},
        {"read_file", Json{{"filePath", "a"}, {"limit", 0}}, Check::fails},
        {"read_file", Json{{"filePath", "a"}, {"offset", 2.5}}, Check::typeError},
        {"read_transcript", Json::object(), Check::passes},
        {"read_transcript", Json{{"x", 1}}, Check::fails},
        {"search_and_replace", Json{{"search", "a"}, {"replace", ""}}, Check::passes},
        {"search_and_replace", Json{{"search", ""}, {"replace", "b"}}, Check::fails},
        {"todoread", Json{{"format", "json"}}, Check::passes},
        {"todoread", Json{{"format", 3}}, Check::fails},
        {"todowrite", Json{{"action", "clear"}}, Check::passes},
        {"todowrite", Json{{"action", "add"}, {"content", " "}}, Check::fails},
        {"webfetch", Json{{"url", "http://example.org"}}, Check::passes},
        {"webfetch", Json{{"url", "HTTP://example.org"}}, Check::fails},
        {"webfetch", Json{{"url", "ftp://example.org"}}, Check::fails},
        {"webfetch", Json{{"url", 5}}, Check::typeError},
        {"websearch", Json{{"query", "q"}, {"num_results", "abc"}}, Check::passes},
        {"websearch", Json{{"query", "q"}, {"num_results", 51}}, Check::fails},
        {"websearch", Json{{"query", 5}}, Check::typeError},
        {"write_file", Json{{"filePath", "a"}, {"content", ""}}, Check::passes},
        {"write_file", Json{{"filePath", ""}, {"content", "x"}}, Check::fails},
        {"write_file", Json{{"filePath", 5}, {"content", "x"}}, Check::fails},
    };
    QSet<QString> covered;
    for (const auto& c : cases) {
        const auto tool = fixture.manager.getTool(QString::fromLatin1(c.tool));
        ASSERT_NE(tool, nullptr) << c.tool;
        covered.insert(tool->id());
        const std::string label = std::string(c.tool) + " " + c.params.dump();
        switch (c.check) {
            case Check::passes: EXPECT_TRUE(tool->validateParameters(c.params)) << label; break;
            case Check::fails: EXPECT_FALSE(tool->validateParameters(c.params)) << label; break;
            case Check::typeError:
                EXPECT_THROW(tool->validateParameters(c.params), ToolArgumentTypeError) << label;
                break;
        }
        EXPECT_FALSE(tool->description().isEmpty()) << c.tool;
    }
    for (const QString& id : fixture.manager.toolIds()) {
        EXPECT_TRUE(covered.contains(id)) << "no case for " << id.toStdString();
    }
}

// The texts the model reads in each built-in tool's function definition.
TEST(ToolCatalogue, DescriptionsAsTheModelReadsThem) {
    tooltest::TempTree tree;
    tooltest::ManagerFixture fixture(tree.path());
    const struct {
        const char* tool;
        const char* description;
    } cases[] = {
        {"bash",
         "Execute bash commands in the project directory. The command will be executed in a bash shell. Output is limited to prevent memory issues with large outputs. Commands are subject to permission checks. Automatically retries with quoted paths for files containing spaces."},
        {"edit_file",
         "Edit a file by replacing a specific text with new text. The old text must match exactly (including whitespace). If the old text appears multiple times, only the first occurrence will be replaced. Use virtual paths like workspace://artifacts/filename.md."},
        {"git_commit",
         "Create a git commit with staged changes. Automatically stages all modified files before committing. Supports custom commit messages."},
        {"git_diff",
         "Show git diffs with optional file filtering. Supports staged/unstaged changes and custom diff options. Output is automatically truncated for large diffs."},
        {"glob",
         "Search for files using glob patterns. Returns a list of file paths matching the given pattern. Use virtual paths like workspace://inbox for search path. Supports standard glob patterns like **/*.dart, lib/**/*.dart, etc."},
        {"grep",
         "Search for text patterns in files using regular expressions. Returns matching lines with file names and line numbers. Use virtual paths like workspace://inbox for search path. Supports standard regex patterns and file filtering."},
        {"multiedit",
         "Edit multiple files at once with atomic execution. Applies text replacements to multiple files. If any edit fails, all changes are rolled back to maintain consistency. Use virtual paths like workspace://artifacts/file.md. Each edit requires: filePath, oldText (exact text to replace), newText (new text to insert). Note: oldText must match exactly including whitespace."},
        {"read_document_baseline",
         "Read the document baseline authorized for the current execution. It never searches the workspace."},
        {"read_file",
         "Read the contents of a file. Supports virtual paths (workspace://, external://, temp://, skill://), Office files (.docx, .xlsx, .pptx), images, and PDFs. Optional offset and limit parameters for large files."},
        {"read_transcript",
         "Read the transcript snapshot authorized for the current execution. It does not search for other or newer transcripts."},
        {"search_and_replace",
         "Search and replace text patterns across multiple files. Use virtual paths like workspace://inbox for search path. Supports literal text or regex patterns with file filtering. Shows preview of changes before applying."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixture.manager.getTool(QString::fromLatin1(c.tool))->description(), QString::fromUtf8(c.description))
            << c.tool;
    }
}
// A failed check reaches the model through the repetition guard as a validation failure, a type
// error as its own text.
TEST(ToolCatalogue, FailedChecksBecomeErrorsOfTheRun) {
    tooltest::TempTree tree;
    tooltest::ManagerFixture fixture(tree.path());
    EXPECT_THROW(fixture.run("grep", Json{{"pattern", ""}}), ToolValidationException);
    EXPECT_THROW(fixture.run("bash", Json{{"command", 5}}), ToolArgumentTypeError);
    EXPECT_EQ(ToolValidationException("grep", Json{{"pattern", ""}}).message(),
              R"(ToolValidationException: grep with params: {"pattern":""})");
}

}  // namespace
}  // namespace qd::tessary
