#pragma once

#include "tessary/core/provider/providers/openai_compatible_provider.h"

namespace qd::tessary {

// The OpenAI chat-completions API, without streaming (its stream fails with "Streaming not
// implemented for OpenAI"). It converts messages its own way: system messages stay in place and
// every part travels inside the message's "content" list. Body: "model", "messages",
// "max_tokens" (24576 unless given), then "temperature", "top_p", "stream" and
// "response_format" when the options set them; tools are never sent. Logs nothing.
class OpenAIProvider : public OpenAICompatibleProvider {
public:
    static constexpr auto kDefaultBaseUrl = "https://api.openai.com/v1";
    static constexpr int kDefaultMaxTokens = 24576;

    explicit OpenAIProvider(QString defaultBaseUrl = QString::fromLatin1(kDefaultBaseUrl));

    QString id() const override { return QStringLiteral("openai"); }
    QString name() const override { return QStringLiteral("OpenAI"); }

    // 401 "Invalid API Key for OpenAI", 429 "Rate limit exceeded for OpenAI", anything else
    // "OpenAI API request failed: <description>".
    ProviderException handleError(const ProviderHttpError& error) const override;

    // The lenient reading: no "choices" or no "message" gives an assistant message without
    // parts; text parts first, then tool calls.
    ChatCompletionResponse parseResponse(const Json& json) const override;

    // `stream` is not used: the body carries the option "stream" when it is set.
    Json buildRequestData(const QList<Message>& messages, const QString& model, const OptionMap& options,
                          bool stream) const override;

    // One object per message in order, with "role" and, when some part converts, "content": the
    // list of converted parts (thinking parts are dropped).
    static Json convertToOpenAIFormat(const QList<Message>& messages);

    // The parts of an answer message's "content": a text, or a list of texts, "text" objects,
    // "function_call" objects and other elements (rendered as text).
    static QList<ContentPart> parseResponseContent(const Json& content);

protected:
    // This member does not stream.
    ChunkStream sendStreamChatCompletions(QList<Message> messages, QString model, OptionMap options) override;
};

}  // namespace qd::tessary
