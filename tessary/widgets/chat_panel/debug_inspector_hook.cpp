#include "tessary/widgets/chat_panel/debug_inspector_hook.h"

namespace qd::tessary {

namespace {

DebugInspectorOpener& opener() {
    static DebugInspectorOpener value;
    return value;
}

}  // namespace

void setDebugInspectorOpener(DebugInspectorOpener value) { opener() = std::move(value); }

const DebugInspectorOpener& debugInspectorOpener() { return opener(); }

}  // namespace qd::tessary
