#pragma once

#include <functional>

#include "tessary/widgets/debug/debug_skill_scope.h"

class QWidget;

namespace qd::tessary {

class AgentExecutionStore;
class MessageStore;

// The chat pane's "调试信息" command opens the debug inspector through this hook, so the pane does
// not depend on the inspector's views. The inspector installs its opener once (see
// installDebugInspector); until then the pane hides the command. The opener checks the account's
// rights again itself: the pane's check only decides whether the button shows.
//
// `executionStore` may be null (a pane without an active sandbox); `messageStore` never is.
using DebugInspectorOpener = std::function<void(QWidget* context, AgentExecutionStore* executionStore,
                                                MessageStore& messageStore, DebugSkillScope scope)>;

void setDebugInspectorOpener(DebugInspectorOpener opener);
// Empty while no inspector is installed.
const DebugInspectorOpener& debugInspectorOpener();

}  // namespace qd::tessary
