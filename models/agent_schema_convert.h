#pragma once

#include "framework/core/json.h"
#include "framework/core/json_path.h"
#include "models/agent/agent_schema.h"

#include <string_view>
#include <vector>

namespace qd::models {

// Turns agent results named by a schema name ("SYMPTOMS", "PLAN_LAYOUT", ...) into their records.
//
// The strict readers (convertToAgentSchema, parseResponse) throw JsonError as the records do. The
// list readers are the boundary for many results at once: an element that cannot be read stays in
// the list as the JSON it came as, the others are kept, and a warning names the schema and the key
// path (never a value). convertAgentResult is that boundary for one result.

// The result of `json` under `schemaName` (exact, case-sensitive; an unknown name gives
// ProcessEmpty without looking at `json`). Unless `isSubSchema`, the result is read from
// parseResponse(json). Throws JsonError when the result cannot be read.
AgentSchemaPtr convertToAgentSchema(std::string_view schemaName, const framework::Json& json,
                                    bool isSubSchema = false);

// As convertToAgentSchema, but a result that cannot be read gives ProcessEmpty and a warning.
AgentSchemaPtr convertAgentResult(std::string_view schemaName, const framework::Json& json);

// The object that holds a top-level result: data.response when that is an object; "data" itself
// when its response is a string; else an empty object. Throws JsonError when "data" is not an
// object. The result refers into `json` (or to a shared empty object).
const framework::Json& parseResponse(const framework::Json& json);

// Each element of an array, in order: an object naming its schema under "schema" (else
// "schemaName") is converted without parseResponse; any other element stays as it is. Not an
// array: an empty list.
AgentSchemaList convertToAgentSchemas(const framework::Json& value);

// Schema lists under the integer keys of an object, in key order. Not an object, or empty: an
// empty map. Throws JsonError for a key that is not a decimal integer.
AgentSchemaMap convertToAgentSchemaMap(const framework::Json& value);

// Every element's JSON form, in order.
framework::Json agentSchemaListToJson(const AgentSchemaList& list);

// The 74 schema names, in the order they are tested.
const std::vector<std::string_view>& agentSchemaNames();

// The elements of a bench update's "schemas": only "schemaName" names a kind there. Not an
// array: an empty list.
AgentSchemaList convertBenchSchemaElements(const framework::Json& value, const framework::JsonPath& path);

}  // namespace qd::models
