// Chat messages as stored or restored from the server: their metadata (attachment records,
// structured results, scenario documents) and tool outputs. Any input reads without failing, and
// the shortened texts stay within their bounds.

#include "framework/core/json_parse.h"
#include "fuzz/fuzz_support.h"
#include "tessary/widgets/chat_bubble_model.h"
#include "tessary/widgets/tool/tool_display_helpers.h"
#include "tessary/widgets/tool/tool_timeline_records.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

// The input is the metadata JSON, a NUL byte and the message content.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) {
        return 0;
    }
    using namespace qd::tessary;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = bytes.find('\0');
    const std::string_view metadata = bytes.substr(0, split);
    const std::string_view content = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);

    ChatMessage message;
    message.id = QStringLiteral("m");
    message.role = size % 2 ? QStringLiteral("user") : QStringLiteral("assistant");
    message.content = QString::fromUtf8(content.data(), qsizetype(content.size()));
    const qd::framework::Json parsed = qd::framework::parseJson(metadata);
    if (!parsed.is_discarded()) {
        message.metadata = parsed;
    }
    const LocalPathAccess none = [](const QString&) { return false; };
    (void)chat_bubble::displayContentForUserMessage(message);
    for (const MessagePartPtr& part : chat_bubble::resolveRenderableParts(message, none)) {
        (void)part->toJson().dump(-1, ' ', false, qd::framework::Json::error_handler_t::replace);
    }
    (void)chat_bubble::structuredOutputHidesRawText(message);
    if (const auto envelope = chat_bubble::structuredOutputEnvelope(message)) {
        for (const OutputBlock& block : envelope->blocks) {
            (void)chat_bubble::blockLookupName(block);
        }
    } else {
        (void)chat_bubble::scenarioUiContext(message);
    }
    if (chat_bubble::toolMessageText(message.content).size() > 203) {
        qd::fuzz::fail("a tool text was not cut to 200 characters");
    }
    const QString tool = ToolDisplayHelpers::inferToolName(message.content);
    (void)toolResultSummary(message.content, tool, std::nullopt);
    for (const char* id : {"read_file", "grep", "git_commit", "git_diff", "praxis_get_job", "deliver_praxis_draft"}) {
        (void)toolResultSummary(message.content, QString::fromLatin1(id), QStringLiteral("t"));
    }
    if (message.metadata) {
        const QString args = ToolDisplayHelpers::argsDisplay(QStringLiteral("multiedit"), *message.metadata);
        (void)ToolDisplayHelpers::argsDisplay(QStringLiteral("todowrite"), *message.metadata);
        (void)args;
    }
    return 0;
}
