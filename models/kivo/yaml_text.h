#pragma once

#include "framework/core/yaml_text.h"

namespace qd::models {

using framework::fitsYamlLiteralBlock;
using framework::isPlainYamlText;
using framework::parseYaml;
using framework::yamlScalar;
using framework::YamlError;

}  // namespace qd::models
