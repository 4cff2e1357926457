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
    const auto it = positions_.constFind(key);
    return it == positions_.cend() ? nullptr : &entries_[*it].second;
}

void AgentSchemaMap::insert(qint64 key, AgentSchemaList list) {
    const auto it = positions_.constFind(key);
    if (it != positions_.cend()) {
        entries_[*it].second = std::move(list);
        return;
    }
    positions_.insert(key, entries_.size());
    entries_.append(Entry(key, std::move(list)));
}

}  // namespace qd::models
