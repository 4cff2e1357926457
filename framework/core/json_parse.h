#pragma once

#include "framework/core/json.h"
#include "plat/json/json_parse.h"

namespace qd::framework {

// The parse every text from outside goes through (replies, frames, events, files, stored values):
// depth-capped, never throwing a JSON-library error. See plat/json/json_parse.h.
using plat::JsonParseFailure;
using plat::kMaxJsonDepth;
using plat::parseJson;

}  // namespace qd::framework
