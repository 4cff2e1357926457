#include "models/resource/resource_origin.h"

namespace qd::models {

QString ResourceOrigin::toString() const {
    switch (kind) {
        case ResourceOriginKind::harness:
            return QStringLiteral("harness(") + sourceId.value_or(QString()) + u')';
        case ResourceOriginKind::market:
            return QStringLiteral("market()");
        case ResourceOriginKind::local:
            return QStringLiteral("local()");
        case ResourceOriginKind::builtin:
            return QStringLiteral("builtin");
        case ResourceOriginKind::aiGenerated:
            return QStringLiteral("aiGenerated");
    }
    return {};
}

}  // namespace qd::models
