#include "tessary/core/tool/tool_confirmation.h"

namespace qd::tessary {

ToolConfirmation::~ToolConfirmation() = default;

}  // namespace qd::tessary
