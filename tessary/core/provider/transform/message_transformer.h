#pragma once

#include "tessary/core/provider/models/message.h"
#include "tessary/core/provider/models/model.h"

#include <QList>

namespace qd::tessary {

// Rewrites a conversation for the model it goes to, in three steps: user parts the model cannot
// take become a replacement text, Mistral-family models get their tool-call ids and turn order
// normalised, and blank text parts and messages left without parts are dropped. The input is not
// changed.
class MessageTransformer {
public:
    MessageTransformer() = delete;

    static QList<Message> transform(const QList<Message>& messages, const Model& model);

    // The id a Mistral model accepts: the ASCII letters and digits of `id`, at most 9 of them,
    // padded on the right with "0" to exactly 9. Distinct ids that share their first nine letters
    // and digits map to one; see normalizeMistralToolCalls.
    static QString mistralToolCallId(const QString& id);
};

}  // namespace qd::tessary
