#include "models/agent/page/page_component_convert.h"

#include "models/agent/page/button_component.h"
#include "models/agent/page/chart_component.h"
#include "models/agent/page/column_component.h"
#include "models/agent/page/datepicker_component.h"
#include "models/agent/page/divider_component.h"
#include "models/agent/page/input_component.h"
#include "models/agent/page/layout_component.h"
#include "models/agent/page/markdown_component.h"
#include "models/agent/page/mermaid_component.h"
#include "models/agent/page/metric_component.h"
#include "models/agent/page/page_component.h"
#include "models/agent/page/row_component.h"
#include "models/agent/page/slider_component.h"
#include "models/agent/page/table_component.h"
#include "models/agent/page/tag_component.h"
#include "models/agent/page/text_component.h"
#include "models/agent/page/timeline_component.h"
#include "models/agent/page/title_component.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace qd::models {

using namespace qd::framework;

namespace {

using Reader = PageComponentPtr (*)(const Json&, const JsonPath&);

template <class T>
PageComponentPtr readComponent(const Json& json, const JsonPath& path) {
    auto component = std::make_shared<T>();
    T::schema().read(json, *component, path);
    return component;
}

const PageComponentPtr& sharedDivider() {
    static const PageComponentPtr divider = std::make_shared<const DividerComponent>();
    return divider;
}

// What an unknown kind shows as: an empty text.
const PageComponentPtr& sharedEmptyText() {
    static const PageComponentPtr text = std::make_shared<const TextComponent>();
    return text;
}

PageComponentPtr divider(const Json&, const JsonPath&) {
    return sharedDivider();
}

struct Kind {
    std::string_view name;
    Reader read;
};

constexpr std::array<Kind, 18> kKinds{{
    {"METRIC", &readComponent<MetricComponent>},
    {"TEXT", &readComponent<TextComponent>},
    {"TITLE", &readComponent<TitleComponent>},
    {"MARKDOWN", &readComponent<MarkdownComponent>},
    {"TAG", &readComponent<TagComponent>},
    {"DIVIDER", &divider},
    {"TABLE", &readComponent<TableComponent>},
    {"CHART", &readComponent<ChartComponent>},
    {"ROW", &readComponent<RowComponent>},
    {"COLUMN", &readComponent<ColumnComponent>},
    {"TIMELINE", &readComponent<TimelineComponent>},
    {"MERMAID", &readComponent<MermaidComponent>},
    {"PAGE", &readComponent<PageComponent>},
    {"LAYOUT", &readComponent<LayoutComponent>},
    {"BUTTON", &readComponent<ButtonComponent>},
    {"INPUT", &readComponent<InputComponent>},
    {"SLIDER", &readComponent<SliderComponent>},
    {"DATE_PICKER", &readComponent<DatepickerComponent>},
}};

// The kind text: "schemaName", else "type"; either must be a string when it is not null.
const std::string* kindText(const Json& json, const JsonPath& path) {
    const auto& object = *json.get_ptr<const Json::object_t*>();
    for (const char* key : {"schemaName", "type"}) {
        const auto it = object.find(key);
        if (it == object.end() || it->second.is_null()) {
            continue;
        }
        if (!it->second.is_string()) {
            const JsonPath keyPath(path, key);
            keyPath.failType("a string", it->second);
        }
        return it->second.get_ptr<const std::string*>();
    }
    return nullptr;
}

}  // namespace

namespace detail {

PageComponentPtr convertPageComponentAt(const Json& json, const JsonPath& path) {
    if (path.depth() > framework::detail::kMaxRecordDepth) {
        framework::detail::failTooDeep(path);
    }
    if (!json.is_object()) {
        path.failType("an object", json);
    }
    const std::string* text = kindText(json, path);
    // No kind is longer than 11 characters, nor can a longer text upper-case to one.
    if (text == nullptr || text->empty() || text->size() > 64) {
        return sharedEmptyText();
    }
    std::string name(*text);
    if (std::all_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x80; })) {
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    } else {
        name = toQString(name).toUpper().toStdString();
    }
    for (const Kind& kind : kKinds) {
        if (kind.name == name) {
            return kind.read(json, path);
        }
    }
    return sharedEmptyText();
}

}  // namespace detail

PageComponentPtr convertPageComponent(const Json& json) {
    return detail::convertPageComponentAt(json, JsonPath());
}

QList<PageComponentPtr> convertPageComponents(const Json& list) {
    return fromJson<QList<PageComponentPtr>>(list);
}

Json pageComponentsToJson(const QList<PageComponentPtr>& components) {
    return JsonCodec<QList<PageComponentPtr>>::write(components);
}

}  // namespace qd::models
