#pragma once

#include "framework/core/json.h"

namespace qd::test {

// The sample navigation flow "nav-2" as the item configuration stores it (the graph as JSON
// text): three sections: two questionnaires and a welcome text, two tools, and an empty one.
framework::Json standInNavFlowText();

// The sample catalogue of product line 1: "情绪评估" (questionnaires, node type 330) and
// "睡眠管理" (tools, node type 326), each with its entries.
framework::Json standInNavCatalogue();

}  // namespace qd::test
