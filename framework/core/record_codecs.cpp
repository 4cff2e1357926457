#include "framework/core/record_codecs.h"

namespace qd::framework::detail {

void failIntegerRange(const JsonPath& path, const Json& value) {
    path.fail(QStringLiteral("is out of range for its integer type, got %1").arg(toQString(value.dump())));
}

void failMapKey(const JsonPath& path, const std::string& key) {
    path.fail(QStringLiteral("has a key that is not a decimal integer: '%1'").arg(toQString(key)));
}

}  // namespace qd::framework::detail
