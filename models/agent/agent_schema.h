#pragma once

#include "framework/core/json.h"

#include <QHash>
#include <QList>

#include <memory>
#include <utility>
#include <variant>

namespace qd::models {

// An agent result of one schema kind ("SYMPTOMS", "PLAN_LAYOUT", ...). The kinds are plain value
// records; this base only lets one list or event hold any of them and write them back.
class AgentSchema {
public:
    virtual ~AgentSchema() = default;

    // The record's class name ("SymptomDetails"): callers and logs tell kinds apart by it.
    virtual const char* className() const = 0;
    virtual framework::Json toJson() const = 0;

protected:
    AgentSchema() = default;
    AgentSchema(const AgentSchema&) = default;
    AgentSchema& operator=(const AgentSchema&) = default;
};

using AgentSchemaPtr = std::shared_ptr<const AgentSchema>;

// One element of a schema list: a converted result, or the decoded JSON value itself for an
// element that names no schema (or could not be read; see agent_schema_convert.h).
using AgentSchemaItem = std::variant<AgentSchemaPtr, framework::Json>;
using AgentSchemaList = QList<AgentSchemaItem>;

// The JSON form of a list element: the result's own writer, or the value as it came.
framework::Json agentSchemaItemToJson(const AgentSchemaItem& item);

// The result held by `item`, cast to `T`; null for a raw value or another kind.
template <class T>
const T* agentSchemaAs(const AgentSchemaItem& item) {
    const AgentSchemaPtr* schema = std::get_if<AgentSchemaPtr>(&item);
    return schema ? dynamic_cast<const T*>(schema->get()) : nullptr;
}

// Schema lists under integer keys, in the order the keys came; a repeated key replaces the
// earlier entry in its place.
class AgentSchemaMap {
public:
    using Entry = std::pair<qint64, AgentSchemaList>;

    bool isEmpty() const { return entries_.isEmpty(); }
    qsizetype size() const { return entries_.size(); }
    const QList<Entry>& entries() const { return entries_; }
    QList<qint64> keys() const;
    // Null when the key is absent.
    const AgentSchemaList* find(qint64 key) const;
    void insert(qint64 key, AgentSchemaList list);

private:
    QList<Entry> entries_;
    QHash<qint64, qsizetype> positions_;  // key → index in entries_
};

}  // namespace qd::models
