#include "models/agent/agent_schema.h"

namespace qd::models {

framework::Json agentSchemaItemToJson(const AgentSchemaItem& item) {
    if (const AgentSchemaPtr* schema = std::get_if<AgentSchemaPtr>(&item)) {
        return *schema ? (*schema)->toJson() : framework::Json();
    }
    return std::get<framework::Json>(item);
}

QList<qint64> AgentSchemaMap::keys() const {
    QList<qint64> keys;
    keys.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        keys.append(entry.first);
    }
    return keys;
}

const AgentSchemaList* AgentSchemaMap::find(qint64 key) const {
    for (const Entry& entry : entries_) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

void AgentSchemaMap::insert(qint64 key, AgentSchemaList list) {
    for (Entry& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(list);
            return;
        }
    }
    entries_.append(Entry(key, std::move(list)));
}

}  // namespace qd::models
