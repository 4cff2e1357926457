#include "tessary/widgets/core/chat_message_tools.h"

#include "tessary/widgets/chat_panel_helpers.h"

namespace qd::tessary {

namespace {

using framework::Json;

const Json* entry(const ChatMessage& message, const char* key) {
    if (!message.metadata || !message.metadata->is_object()) {
        return nullptr;
    }
    const auto it = message.metadata->find(key);
    return it == message.metadata->end() ? nullptr : &*it;
}

bool textEquals(const Json* value, const char* text) {
    return value && value->is_string() && value->get_ref<const std::string&>() == text;
}

bool hasParts(const ChatMessage& message) {
    return message.parts && !message.parts->isEmpty();
}

bool isActive(const ChatMessage& message) {
    return message.isStreaming || message.isThinking;
}

bool isList(const Json* value) {
    return value && value->is_array();
}

}  // namespace

bool isRenderableChatMessage(const ChatMessage& message) {
    const QString& role = message.role;
    if (const Json* hidden = entry(message, "hiddenFromChat"); hidden && hidden->is_boolean() && hidden->get<bool>()) {
        const Json* display = entry(message, "displayContent");
        const bool shownAsUser = role == u"user" && display && display->is_string() &&
                                 !framework::toQString(display->get_ref<const std::string&>()).trimmed().isEmpty();
        if (!shownAsUser) {
            return false;
        }
    }
    const bool hasText = !message.content.trimmed().isEmpty();
    if (role == u"system") {
        return false;
    }
    if (role == u"assistant") {
        if (message.toolCalls && !message.toolCalls->isEmpty()) {
            return false;
        }
        if (isActive(message) || hasText || message.hasReasoning() || hasParts(message)) {
            return true;
        }
        for (const char* key : {"structuredOutput", "scenarioUi", "ui"}) {
            if (const Json* value = entry(message, key); value && !value->is_null()) {
                return true;
            }
        }
        return false;
    }
    if (role == u"tool") {
        return hasText || hasParts(message);
    }
    if (role == u"user") {
        if (isActive(message) || hasText || hasParts(message)) {
            return true;
        }
        const Json* care = entry(message, "careKivoInput");
        if (care && care->is_object()) {
            const auto it = care->find("attachments");
            if (it != care->end() && it->is_array()) {
                return true;
            }
        }
        return isList(entry(message, "attachments"));
    }
    return hasText || message.hasReasoning() || hasParts(message) || isActive(message);
}

bool isTodoToolMessage(const ChatMessage& message) {
    if (textEquals(entry(message, "kind"), "todo") || textEquals(entry(message, "tool"), "todowrite") ||
        textEquals(entry(message, "tool"), "todoread")) {
        return true;
    }
    const QString& content = message.content;
    if (content == u"No todo items.") {
        return true;
    }
    for (const char* prefix : {"Todo List (", "Added todo item:", "Updated todo item:", "Deleted todo item:"}) {
        if (content.startsWith(QLatin1StringView(prefix))) {
            return true;
        }
    }
    if (content.startsWith(u"Cleared ") && content.contains(u"todo item")) {
        return true;
    }
    qsizetype start = 0;
    while (start < content.size() && content.at(start).isSpace()) {
        ++start;
    }
    return start < content.size() && content.at(start) == u'{' && content.contains(u"\"item_count\"");
}

QList<ChatDisplayItem> groupToolMessages(const QList<ChatMessage>& messages, const QList<int>& indices) {
    QList<ChatDisplayItem> items;
    bool todoShown = false;
    qsizetype at = 0;
    while (at < indices.size()) {
        const int index = indices[at];
        if (messages[index].role != u"tool") {
            items.append({ChatDisplayItem::Kind::single, {index}});
            ++at;
            continue;
        }
        ChatDisplayItem group{ChatDisplayItem::Kind::toolGroup, {}};
        bool touchedTodo = false;
        while (at < indices.size() && messages[indices[at]].role == u"tool") {
            if (isTodoToolMessage(messages[indices[at]])) {
                touchedTodo = true;
            } else {
                group.indices.append(indices[at]);
            }
            ++at;
        }
        if (!group.indices.isEmpty()) {
            items.append(std::move(group));
        }
        if (touchedTodo && !todoShown) {
            items.append({ChatDisplayItem::Kind::todoGroup, {}});
            todoShown = true;
        }
    }
    return items;
}

ChatDisplayModel::Signature ChatDisplayModel::signatureOf(const ChatMessage& m) {
    Signature s;
    s.id = m.id.constData();
    s.idSize = m.id.size();
    s.content = m.content.constData();
    s.contentSize = m.content.size();
    if (m.reasoningContent) {
        s.reasoning = m.reasoningContent->constData();
        s.reasoningSize = m.reasoningContent->size();
    }
    if (m.toolCalls) {
        s.toolCalls = m.toolCalls->constData();
        s.toolCallsSize = m.toolCalls->size();
    }
    if (m.parts) {
        s.parts = m.parts->constData();
        s.partsSize = m.parts->size();
    }
    if (m.metadata) {
        if (const auto* object = m.metadata->get_ptr<const Json::object_t*>()) {
            s.metadata = object;
            s.metadataSize = qsizetype(object->size());
        } else {
            s.metadata = &*m.metadata;
            s.metadataSize = -2;
        }
    }
    s.role = m.role.constData();
    s.streaming = m.isStreaming;
    s.thinking = m.isThinking;
    return s;
}

ChatDisplayModel::Entry ChatDisplayModel::entryOf(const ChatMessage& message) {
    Entry e;
    e.signature = signatureOf(message);
    e.renderable = isRenderableChatMessage(message);
    e.tool = message.role == u"tool";
    e.todo = e.tool && isTodoToolMessage(message);
    e.tokens = estimateMessageTokens(message);
    return e;
}

ChatDisplayModel::Change ChatDisplayModel::update(const QList<ChatMessage>& messages) {
    Change change;
    const qsizetype common = std::min<qsizetype>(messages.size(), qsizetype(entries_.size()));
    bool shapeChanged = messages.size() != qsizetype(entries_.size());
    QList<int> changed;
    for (qsizetype i = 0; i < common; ++i) {
        const ChatMessage& message = messages[i];
        Entry& old = entries_[size_t(i)];
        if (old.signature == signatureOf(message)) {
            continue;
        }
        Entry next = entryOf(message);
        if (next.tokens != old.tokens) {
            tokens_ += next.tokens - old.tokens;
            change.tokensChanged = true;
        }
        if (next.renderable != old.renderable || next.tool != old.tool || next.todo != old.todo ||
            next.signature.id != old.signature.id) {
            shapeChanged = true;
        }
        old = next;
        changed.append(int(i));
    }
    for (qsizetype i = qsizetype(entries_.size()); i > messages.size(); --i) {
        tokens_ -= entries_.back().tokens;
        entries_.pop_back();
        change.tokensChanged = true;
    }
    for (qsizetype i = qsizetype(entries_.size()); i < messages.size(); ++i) {
        entries_.push_back(entryOf(messages[i]));
        if (entries_.back().tokens != 0) {
            tokens_ += entries_.back().tokens;
            change.tokensChanged = true;
        }
    }
    if (shapeChanged) {
        regroup(messages);
        change.itemsRebuilt = true;
        return change;
    }
    for (int index : std::as_const(changed)) {
        const int item = itemOf_[size_t(index)];
        if (item >= 0 && !change.updatedItems.contains(item)) {
            change.updatedItems.append(item);
        }
    }
    return change;
}

void ChatDisplayModel::regroup(const QList<ChatMessage>& messages) {
    QList<int> shown;
    shown.reserve(messages.size());
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (entries_[size_t(i)].renderable) {
            shown.append(int(i));
        }
    }
    items_ = groupToolMessages(messages, shown);
    itemOf_.assign(size_t(messages.size()), -1);
    for (qsizetype item = 0; item < items_.size(); ++item) {
        for (int index : std::as_const(items_[item].indices)) {
            itemOf_[size_t(index)] = int(item);
        }
    }
}

}  // namespace qd::tessary
