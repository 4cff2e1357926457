#include "tessary/core/provider/transform/reasoning_policy.h"

namespace qd::tessary {

using framework::Json;

OptionMap resolveProviderReasoningOptions(const OptionMap& options, const QString& providerId) {
    OptionMap out = options.is_object() ? options : OptionMap::object();
    if (providerId == QStringLiteral("deepseek")) {
        out.erase("enable_thinking");
        out["thinking"] = Json{{"type", "disabled"}};
    } else if (providerId == QStringLiteral("aliyun") || providerId == QStringLiteral("siliconflow")) {
        out.erase("thinking");
        out["enable_thinking"] = false;
    } else if (providerId == QStringLiteral("pllm")) {
        out.erase("thinking");
        out.erase("enable_thinking");
        Json kwargs = Json::object();
        if (const auto it = out.find("chat_template_kwargs"); it != out.end() && it->is_object()) {
            kwargs = *it;
        }
        kwargs["enable_thinking"] = false;
        out["chat_template_kwargs"] = std::move(kwargs);
    } else if (providerId == QStringLiteral("anthropic")) {
        out.erase("thinking");
    }
    return out;
}

}  // namespace qd::tessary
