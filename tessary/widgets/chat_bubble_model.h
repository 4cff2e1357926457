#pragma once

#include "framework/core/json.h"
#include "tessary/core/output/output_envelope.h"
#include "tessary/stores/chat_message.h"
#include "tessary/widgets/parts/attachment_view_model.h"
#include "tessary/widgets/parts/message_part.h"
#include "tessary/widgets/scenario/scenario_ui_render_context.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::tessary {

// What a chat bubble shows of one message, derived from the message alone (no views), so that the
// rules are tested without a window. Malformed metadata counts as absent.
namespace chat_bubble {

// A user message's text: "careKivoInput"."displayContent", else "displayContent", else the content
// (each trimmed, blank skipped).
QString displayContentForUserMessage(const ChatMessage& message);
// The attachment records: "careKivoInput"."attachments" when that is a list, else the top-level
// "attachments"; entries that are not maps are skipped.
QList<framework::Json> extractAttachmentMetadata(const std::optional<framework::Json>& metadata);
FilePart filePartFromAttachmentMetadata(const ChatMessage& message, const framework::Json& record,
                                        const LocalPathAccess& access = defaultLocalPathAccess());
// The message's own parts (stored JSON decoded by "type"), else file parts of its attachments.
QList<MessagePartPtr> resolveRenderableParts(const ChatMessage& message,
                                             const LocalPathAccess& access = defaultLocalPathAccess());
// Characters / 150, rounded, held to 1..9999: "7s", "2m 5s".
QString estimateReasoningTime(const QString& reasoning);
bool structuredOutputHidesRawText(const ChatMessage& message);
// The envelope shown as blocks: status "completed", not reported unparsed, and an "envelope" (else
// "parsedData") map that parses.
std::optional<OutputEnvelope> structuredOutputEnvelope(const ChatMessage& message);
// The name a block's card is looked up by: its own type text for unknown types, else its type's.
QString blockLookupName(const OutputBlock& block);
// The scenario view's context (without its runtime controller), when one applies; call only when
// there is no blocks view.
std::optional<ScenarioUiRenderContext> scenarioUiContext(const ChatMessage& message);
// Tool texts longer than 200 characters are cut to 200 and "...".
QString toolMessageText(const QString& content);

}  // namespace chat_bubble

}  // namespace qd::tessary
