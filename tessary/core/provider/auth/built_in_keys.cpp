#include "tessary/core/provider/auth/built_in_keys.h"

#include "tessary/core/provider/models/provider.h"

namespace qd::tessary {

const QStringList& BuiltInKeys::names() {
    static const QStringList names{
        QStringLiteral("ANTHROPIC_API_KEY"),  QStringLiteral("OPENAI_API_KEY"),
        QStringLiteral("GOOGLE_API_KEY"),     QStringLiteral("DEEPSEEK_API_KEY"),
        QStringLiteral("DS_AGENTIC"),         QStringLiteral("DASHSCOPE_API_KEY"),
        QStringLiteral("VOLCENGINE_API_KEY"), QStringLiteral("SILICONFLOW_API_KEY"),
    };
    return names;
}

BuiltInKeys::BuiltInKeys(const QHash<QString, QString>& values) {
    for (const QString& name : names()) {
        const QString value = values.value(name).trimmed();
        if (!value.isEmpty()) {
            values_.insert(name, value);
        }
    }
}

std::optional<QString> BuiltInKeys::value(const QString& name) const {
    const auto it = values_.constFind(name);
    return it == values_.constEnd() ? std::nullopt : std::optional<QString>(it.value());
}

std::optional<QString> getAPIKey(const Provider& provider, const BuiltInKeys& builtInKeys) {
    if (provider.key && !provider.key->isEmpty()) {
        return provider.key;
    }
    for (const QString& name : provider.env) {
        if (const auto value = builtInKeys.value(name)) {
            return value;
        }
    }
    return provider.options.apiKey;
}

}  // namespace qd::tessary
