#include "framework/core/json_path.h"

#include <QVarLengthArray>

namespace qd::framework {

QString JsonPath::toString() const {
    QVarLengthArray<const JsonPath*, 16> chain;
    for (const JsonPath* p = this; p->parent_ != nullptr; p = p->parent_) {
        chain.append(p);
    }
    QString text;
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        const JsonPath* p = *it;
        if (p->isIndex_) {
            text += QLatin1Char('[') + QString::number(p->index_) + QLatin1Char(']');
        } else {
            if (!text.isEmpty()) {
                text += QLatin1Char('.');
            }
            text += QString::fromUtf8(p->key_.data(), qsizetype(p->key_.size()));
        }
    }
    return text;
}

JsonError JsonPath::error(const QString& reason) const {
    const QString path = toString();
    if (isRoot()) {
        return JsonError(QStringLiteral("Value ") + reason);
    }
    return JsonError(QStringLiteral("Key '%1' %2").arg(path, reason), path);
}

void JsonPath::fail(const QString& reason) const {
    throw error(reason);
}

void JsonPath::failType(const char* expected, const Json& got) const {
    fail(QStringLiteral("must be %1, got %2").arg(QLatin1String(expected), QLatin1String(got.type_name())));
}

void JsonPath::failMissing() const {
    const QString path = toString();
    throw JsonError(QStringLiteral("Missing required key '%1'").arg(path), path);
}

}  // namespace qd::framework
