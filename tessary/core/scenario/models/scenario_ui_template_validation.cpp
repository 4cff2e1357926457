// Checks that a template-backed app document names a registered template and keeps to its
// skeleton: content fills the template's slots and does not replace or stack its shells.

#include "tessary/core/scenario/layout/scenario_layout_template_registry.h"
#include "tessary/core/scenario/models/scenario_ui_document.h"
#include "tessary/core/scenario/models/scenario_ui_document_path.h"

#include <unordered_set>

namespace qd::tessary {

namespace {

using ui_document::DocPath;
using ui_document::isOneOf;
using ui_document::lowerText;
using ui_document::lowerType;
using ui_document::textOf;

using Finding = std::optional<QString>;

constexpr std::string_view kShellTypes[] = {
    "screen",  "region",   "pageshell", "page-shell", "split",        "scrollarea",    "section",
    "surface", "card",     "panel",     "toolbar",    "stickyfooter", "sticky-footer", "hero",
    "list",    "listitem", "list-item", "horizontal", "vertical",     "grid",          "tabs",
    "wizard",  "detail",   "container", "group",      "stack"};
constexpr std::string_view kNestedPageShells[] = {"screen", "pageshell", "page-shell"};
constexpr std::string_view kTabPageShells[] = {"screen", "pageshell", "page-shell", "layout"};
constexpr std::size_t kMaxShellChain = 5;

QString bq(const QString& text) {
    return u'`' + text + u'`';
}

QString joined(const std::vector<std::string_view>& names, const char* separator) {
    QStringList texts;
    for (std::string_view name : names) {
        texts.append(toQString(name));
    }
    return texts.join(QLatin1String(separator));
}

// The preset a document names: its own "layoutPreset", else the layout's.
std::optional<std::string_view> presetOf(const Json& document, std::string& scratch) {
    if (auto preset = textOf(document, "layoutPreset", scratch)) {
        return preset;
    }
    return textOf(jsonObjectOrEmpty(jsonValueAt(document, "layout")), "layoutPreset", scratch);
}

Finding validateRoot(const Json& layout, const ScenarioLayoutTemplateConstraints& constraints) {
    std::string scratch;
    const auto type = textOf(layout, "type", scratch);
    if (!type) {
        return QStringLiteral("$.layout 缺少 type，无法作为模板实例化根节点。");
    }
    if (!constraints.layoutRootTypes.contains(*type)) {
        return QStringLiteral("$.layout 的根布局类型必须是 ") +
               joined(constraints.layoutRootTypes.names(), " / ") + QStringLiteral("，但当前是 ") +
               bq(toQString(*type)) + QStringLiteral("。该 archetype 的模板壳不能被替换成其他根容器。");
    }
    return std::nullopt;
}

Finding validateScreen(const Json& screen, const DocPath& path,
                       const ScenarioLayoutTemplateConstraints& constraints) {
    std::vector<std::string_view> extraKeys;
    for (const auto& [key, value] : screen.items()) {
        if (!constraints.screenKeys.contains(key)) {
            extraKeys.push_back(key);
        }
    }
    if (!extraKeys.empty()) {
        return path.toString() + QStringLiteral(" 含有不在 screen 白名单里的字段：") +
               joined(extraKeys, ", ") +
               QStringLiteral(
                   "。screen 只应承载页面级元数据、viewport、regions/layout/components 等结构信息。");
    }
    std::string scratch;
    const auto type = textOf(screen, "type", scratch);
    const std::string lower = type ? lowerText(*type) : std::string();
    if (lower != "screen") {
        return path.toString() + QStringLiteral(" 的 type 必须是 ") + bq(QStringLiteral("screen")) +
               QStringLiteral("，当前是 ") + bq(type ? toQString(lower) : QStringLiteral("null")) +
               QStringLiteral("。");
    }
    std::vector<std::string_view> extraRegions;
    for (const auto& [name, value] : jsonObjectOrEmpty(jsonValueAt(screen, "regions")).items()) {
        if (!constraints.regionNames.contains(name)) {
            extraRegions.push_back(name);
        }
    }
    if (!extraRegions.empty()) {
        return path.toString() + QStringLiteral(".regions 含有不在当前 archetype 白名单里的区域：") +
               joined(extraRegions, ", ") +
               QStringLiteral("。请只使用该模板允许的区域名，不要发明新的 screen region。");
    }
    return std::nullopt;
}

Finding validateComponent(const Json& component, const DocPath& path,
                          const ScenarioLayoutTemplateConstraints& constraints) {
    std::vector<std::string_view> extraKeys;
    for (const auto& [key, value] : component.items()) {
        if (!constraints.componentKeys.contains(key)) {
            extraKeys.push_back(key);
        }
    }
    if (!extraKeys.empty()) {
        return path.toString() + QStringLiteral(" 含有不在 component 白名单里的字段：") +
               joined(extraKeys, ", ") +
               QStringLiteral(
                   "。components 只应承载可复用片段的 children/fields/actions/items 等字段，不要混入 "
                   "screen/regions/layout 壳字段。");
    }
    std::string scratch;
    const auto type = textOf(component, "type", scratch);
    if (!type) {
        return path.toString() + QStringLiteral(" 缺少 type，不能作为可复用组件定义。");
    }
    if (!constraints.componentRootTypes.contains(*type)) {
        return path.toString() + QStringLiteral(" 的组件根类型 ") + bq(toQString(*type)) +
               QStringLiteral(
                   " 不在当前模板白名单中。请使用该 archetype "
                   "的推荐语义容器或叶子组件，不要引入页面壳级别的根节点。");
    }
    return std::nullopt;
}

// Shells nested directly in one another, outermost first; a map that is no shell starts afresh.
class ShellDepthScan {
public:
    Finding scan(const Json& value, const DocPath& path, std::size_t depth) {
        if (value.is_array()) {
            std::size_t index = 0;
            for (const Json& item : value) {
                if (auto finding = scan(item, DocPath(path, index++), depth)) {
                    return finding;
                }
            }
            return std::nullopt;
        }
        if (!value.is_object()) {
            return std::nullopt;
        }
        std::string type = lowerType(value);
        const bool shell = isOneOf(type, kShellTypes);
        if (shell && depth > 0 && isOneOf(type, kNestedPageShells)) {
            return path.toString() + QStringLiteral(" 出现了嵌套的模板壳 ") + bq(toQString(type)) +
                   QStringLiteral(
                       "。当前 layoutPreset 是冻结模板壳，页面内容只能放在模板槽位里，不能在 "
                       "tab/content/body/section 里再包一层 pageShell、screen 或 layout。");
        }
        std::size_t nextDepth = 0;
        if (shell) {
            if (chain_.size() <= depth) {
                chain_.resize(depth + 1);
            }
            chain_[depth] = std::move(type);
            nextDepth = depth + 1;
            if (nextDepth > kMaxShellChain) {
                QStringList names;
                for (std::size_t i = 0; i < nextDepth; ++i) {
                    names.append(toQString(chain_[i]));
                }
                return path.toString() + QStringLiteral(" 的模板实例化壳链过深：") +
                       names.join(QStringLiteral(" -> ")) +
                       QStringLiteral(
                           "。当前模板应保持冻结壳，只在既有槽位内填充内容，不要再继续叠加 "
                           "pageShell、card、panel、container、surface 等外层包装。");
            }
        }
        for (const auto& [key, item] : value.items()) {
            if (auto finding = scan(item, DocPath(path, key), nextDepth)) {
                return finding;
            }
        }
        return std::nullopt;
    }

private:
    std::vector<std::string> chain_;
};

Finding scanTabContent(const Json& value, const DocPath& path) {
    if (value.is_array()) {
        std::size_t index = 0;
        for (const Json& item : value) {
            if (auto finding = scanTabContent(item, DocPath(path, index++))) {
                return finding;
            }
        }
        return std::nullopt;
    }
    if (!value.is_object()) {
        return std::nullopt;
    }
    const std::string type = lowerType(value);
    if (isOneOf(type, kTabPageShells)) {
        return path.toString() + QStringLiteral(" 出现了不允许的嵌套模板壳 ") + bq(toQString(type)) +
               QStringLiteral("。tab content 必须直接承载页面内容，不能再包 pageShell、screen 或 layout。");
    }
    for (const auto& [key, item] : value.items()) {
        if (auto finding = scanTabContent(item, DocPath(path, key))) {
            return finding;
        }
    }
    return std::nullopt;
}

Finding scanSlotContents(const Json& value, const DocPath& path) {
    if (value.is_array()) {
        std::size_t index = 0;
        for (const Json& item : value) {
            if (auto finding = scanSlotContents(item, DocPath(path, index++))) {
                return finding;
            }
        }
        return std::nullopt;
    }
    if (!value.is_object()) {
        return std::nullopt;
    }
    if (lowerType(value) == "tabs") {
        const Json& items = jsonValueAt(value, "items");
        const Json& list = items.is_array() && !items.empty() ? items : jsonValueAt(value, "children");
        if (list.is_array()) {
            const DocPath itemsPath(path, "items");
            std::size_t index = 0;
            for (const Json& item : list) {
                const std::size_t itemIndex = index++;
                if (!item.is_object()) {
                    continue;
                }
                const Json* content = nullptr;
                for (std::string_view key : {"content", "child", "component", "value", "layout"}) {
                    const Json& candidate = jsonValueAt(item, key);
                    if (!candidate.is_null()) {
                        content = &candidate;
                        break;
                    }
                }
                if (content != nullptr) {
                    const DocPath itemPath(itemsPath, itemIndex);
                    if (auto finding = scanTabContent(*content, DocPath(itemPath, "content"))) {
                        return finding;
                    }
                }
            }
        }
    }
    for (const auto& [key, item] : value.items()) {
        if (auto finding = scanSlotContents(item, DocPath(path, key))) {
            return finding;
        }
    }
    return std::nullopt;
}

using IdSet = std::unordered_set<std::string>;

void collectIds(const Json& value, IdSet& ids) {
    if (value.is_array()) {
        for (const Json& item : value) {
            collectIds(item, ids);
        }
        return;
    }
    if (!value.is_object()) {
        return;
    }
    std::string scratch;
    auto id = textOf(value, "id", scratch);
    if (!id) {
        id = textOf(value, "key", scratch);
    }
    if (id) {
        ids.emplace(*id);
    }
    for (const auto& [key, item] : value.items()) {
        collectIds(item, ids);
    }
}

Finding scanComponentRefs(const Json& value, const IdSet& ids, const DocPath& path) {
    if (value.is_array()) {
        std::size_t index = 0;
        for (const Json& item : value) {
            if (auto finding = scanComponentRefs(item, ids, DocPath(path, index++))) {
                return finding;
            }
        }
        return std::nullopt;
    }
    if (!value.is_object()) {
        return std::nullopt;
    }
    const std::string type = lowerType(value);
    if (type == "componentref" || type == "component-ref") {
        std::string scratch;
        std::optional<std::string_view> reference;
        for (std::string_view key : {"ref", "component", "componentId", "target"}) {
            reference = textOf(value, key, scratch);
            if (reference) {
                break;
            }
        }
        if (!reference) {
            return path.toString() + QStringLiteral(" 的 componentRef 缺少 ref。");
        }
        if (ids.count(std::string(*reference)) == 0) {
            return path.toString() + QStringLiteral(" 引用的 componentRef ") + bq(toQString(*reference)) +
                   QStringLiteral(" 在文档中不存在。");
        }
    }
    for (const auto& [key, item] : value.items()) {
        if (auto finding = scanComponentRefs(item, ids, DocPath(path, key))) {
            return finding;
        }
    }
    return std::nullopt;
}

// The roots the structure checks walk: the layout map (when not empty), then each map of
// "screens" and of "components", with their root paths.
template <class Visit>
Finding forEachRoot(const Json& document, Visit&& visit) {
    const Json& layout = jsonObjectOrEmpty(jsonValueAt(document, "layout"));
    if (!layout.empty()) {
        if (auto finding = visit(layout, DocPath("$.layout"), true, false)) {
            return finding;
        }
    }
    for (const char* key : {"screens", "components"}) {
        const Json& list = jsonValueAt(document, key);
        if (!list.is_array()) {
            continue;
        }
        const std::string root = std::string("$.") + key;
        const DocPath listPath(root);
        std::size_t index = 0;
        for (const Json& item : list) {
            const DocPath itemPath(listPath, index++);
            if (!item.is_object()) {
                continue;
            }
            if (auto finding = visit(item, itemPath, false, key[0] == 's')) {
                return finding;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> ScenarioUiDocument::templateBackedDocumentError(const Json& document) {
    if (!isAppDocument(document)) {
        return QStringLiteral("ui/layout.json 不是当前 Runtime 可执行的 Scenario App 文档。");
    }
    if (isModuleBoundDocument(document)) {
        return std::nullopt;
    }
    if (moduleBindingForDocument(document)) {
        return QStringLiteral("ui/layout.json 的 moduleBinding 缺少有效的 moduleId。");
    }
    std::string scratch;
    const auto preset = presetOf(document, scratch);
    if (!preset) {
        return QStringLiteral("ui/layout.json 缺少 layoutPreset，无法进行模板优先生成。");
    }
    if (ScenarioLayoutTemplateRegistry::find(*preset) == nullptr) {
        return QStringLiteral("ui/layout.json 的 layoutPreset 不在模板注册表: ") + toQString(*preset);
    }
    return std::nullopt;
}

std::optional<QString> ScenarioUiDocument::templateBackedStructureError(const Json& document) {
    if (!isAppDocument(document)) {
        return std::nullopt;
    }
    std::string scratch;
    const auto preset = presetOf(document, scratch);
    const ScenarioLayoutTemplateConstraints* constraints =
        preset ? ScenarioLayoutTemplateRegistry::constraintsFor(*preset) : nullptr;
    if (constraints == nullptr) {
        return std::nullopt;
    }
    const Finding whitelist = forEachRoot(
        document, [&](const Json& root, const DocPath& path, bool isLayout, bool isScreen) -> Finding {
            if (isLayout) {
                return validateRoot(root, *constraints);
            }
            return isScreen ? validateScreen(root, path, *constraints)
                            : validateComponent(root, path, *constraints);
        });
    if (whitelist) {
        return whitelist;
    }
    ShellDepthScan depthScan;
    if (auto finding = forEachRoot(document, [&](const Json& root, const DocPath& path, bool, bool) {
            return depthScan.scan(root, path, 0);
        })) {
        return finding;
    }
    if (auto finding = forEachRoot(document, [&](const Json& root, const DocPath& path, bool, bool) {
            return scanSlotContents(root, path);
        })) {
        return finding;
    }
    IdSet ids;
    collectIds(jsonObjectOrEmpty(jsonValueAt(document, "layout")), ids);
    for (const char* key : {"screens", "components"}) {
        if (const Json& list = jsonValueAt(document, key); list.is_array()) {
            for (const Json& item : list) {
                collectIds(item, ids);
            }
        }
    }
    return forEachRoot(document, [&](const Json& root, const DocPath& path, bool, bool) {
        return scanComponentRefs(root, ids, path);
    });
}

}  // namespace qd::tessary
