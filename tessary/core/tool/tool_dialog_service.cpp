#include "tessary/core/tool/tool_dialog_service.h"

namespace qd::tessary {

ToolDialogService::~ToolDialogService() = default;

}  // namespace qd::tessary
