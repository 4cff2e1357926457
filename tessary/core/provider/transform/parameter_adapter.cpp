#include "tessary/core/provider/transform/parameter_adapter.h"

#include <optional>

namespace qd::tessary {

namespace {

struct FamilyDefault {
    const char16_t* fragment;
    std::optional<double> value;
};

// First matching fragment of the lower-cased model id wins; no match means no default.
constexpr FamilyDefault kTemperatures[] = {
    {u"qwen", 0.55}, {u"claude", std::nullopt}, {u"gemini", 1.0}, {u"glm-4", 1.0}, {u"minimax-m2", 1.0},
};

constexpr FamilyDefault kTopPs[] = {
    {u"qwen", 1.0},
    {u"minimax-m2", 0.95},
    {u"gemini", 0.95},
};

template <std::size_t N>
Json familyDefault(const FamilyDefault (&table)[N], const QString& lowerId) {
    for (const FamilyDefault& row : table) {
        if (lowerId.contains(QStringView(row.fragment))) {
            return row.value ? Json(*row.value) : Json();
        }
    }
    return Json();
}

}  // namespace

OptionMap ParameterAdapter::adapt(const OptionMap& options, const Model& model) {
    OptionMap out = options.is_object() ? options : OptionMap::object();
    const QString lowerId = model.id.toLower();
    if (!out.contains("temperature")) {
        out["temperature"] = familyDefault(kTemperatures, lowerId);
    }
    if (!out.contains("top_p")) {
        out["top_p"] = familyDefault(kTopPs, lowerId);
    }
    if (!out.contains("max_tokens")) {
        out["max_tokens"] = model.limit.output;
    }
    return out;
}

}  // namespace qd::tessary
