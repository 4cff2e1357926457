#include "framework/core/application.h"

namespace qd::framework {

void Application::toast(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    emitEvent(QStringLiteral("toast"), text);
}

}  // namespace qd::framework
