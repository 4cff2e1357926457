#pragma once

#include "tessary/stores/chat_message.h"

#include <QList>
#include <QString>

#include <vector>

namespace qd::tessary {

// Whether a message gets a place in the chat list: system prompts, assistant turns that only ask
// for tools, empty placeholders and hidden messages do not.
bool isRenderableChatMessage(const ChatMessage& message);

// Whether a tool result comes from the to-do tools (the list shows one live to-do card instead).
bool isTodoToolMessage(const ChatMessage& message);

// One entry of the chat list.
struct ChatDisplayItem {
    enum class Kind { single, toolGroup, todoGroup };
    Kind kind = Kind::single;
    // Positions in the message list: one for a single message, the run for a tool group, none
    // for the to-do card.
    QList<int> indices;

    bool operator==(const ChatDisplayItem&) const = default;
};

// Turns the renderable messages at `indices` (store order) into list entries: a non-tool message
// is one entry; a run of consecutive tool results drops its to-do results, makes one tool group of
// the rest, and is followed by the to-do card when it held a to-do result and no earlier run did.
QList<ChatDisplayItem> groupToolMessages(const QList<ChatMessage>& messages, const QList<int>& indices);

// The chat list's derived state, kept up to date from the message list with work proportional to
// what changed: the renderable filter, the grouping and the token estimate are worked out again
// only for changed messages, and the grouping is rebuilt only when a message came, went or
// changed its kind. While an answer streams, an update costs a cheap look at each message and the
// estimate of the one that grows.
class ChatDisplayModel {
public:
    struct Change {
        // The entries were rebuilt: every entry may differ.
        bool itemsRebuilt = false;
        // Otherwise the entries whose messages changed.
        QList<int> updatedItems;
        bool tokensChanged = false;
        bool any() const { return itemsRebuilt || !updatedItems.isEmpty() || tokensChanged; }
    };

    Change update(const QList<ChatMessage>& messages);

    const QList<ChatDisplayItem>& items() const { return items_; }
    // Of every message, hidden ones included.
    qint64 estimatedTokens() const { return tokens_; }
    qsizetype messageCount() const { return entries_.size(); }

private:
    // What tells a changed message from an unchanged one without comparing its texts: the buffers
    // a message holds are shared with the store's copy until the store changes them.
    struct Signature {
        const void* id = nullptr;
        qsizetype idSize = 0;
        const void* content = nullptr;
        qsizetype contentSize = 0;
        const void* reasoning = nullptr;
        qsizetype reasoningSize = -1;
        const void* toolCalls = nullptr;
        qsizetype toolCallsSize = -1;
        const void* parts = nullptr;
        qsizetype partsSize = -1;
        const void* metadata = nullptr;
        qsizetype metadataSize = -1;
        const void* role = nullptr;
        bool streaming = false;
        bool thinking = false;
        bool operator==(const Signature&) const = default;
    };
    struct Entry {
        Signature signature;
        bool renderable = false;
        bool tool = false;
        bool todo = false;
        qint64 tokens = 0;
    };
    static Signature signatureOf(const ChatMessage& message);
    static Entry entryOf(const ChatMessage& message);
    void regroup(const QList<ChatMessage>& messages);

    std::vector<Entry> entries_;
    QList<ChatDisplayItem> items_;
    // Message index → entry index, -1 when not shown.
    std::vector<int> itemOf_;
    qint64 tokens_ = 0;
};

}  // namespace qd::tessary
