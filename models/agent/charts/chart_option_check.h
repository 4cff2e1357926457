#pragma once

#include "framework/core/json.h"
#include "framework/core/json_path.h"

namespace qd::models {

struct VisualChart;

// Reads a chart's "option": it must be a chart option object (an "xAxis" with a "type" text, a
// "data" list of texts and optional integer "dataIds"; a "yAxis" with a "type" text; a "series" list
// of objects with a number list "data", a "type" text and the optional "title", "color", "stack"
// and "rods"). Keeps the object as it came; throws JsonError naming the key otherwise.
void readChartOption(const framework::Json& value, VisualChart& chart, const framework::JsonPath& path);

}  // namespace qd::models
