// Layout checks of app documents: structures the renderer cannot lay out and fields the runtime
// does not execute, reported by path.

#include "tessary/core/scenario/models/scenario_ui_document.h"
#include "tessary/core/scenario/models/scenario_ui_document_path.h"

namespace qd::tessary {

namespace {

using ui_document::DocPath;
using ui_document::isOneOf;
using ui_document::lowerText;
using ui_document::textOf;

// The renderer's names for the layout constructs the messages mention.
const QString kToolkit = QStringLiteral("Qt");
const QString kFlexChild = QStringLiteral("QBoxLayout stretch");
const QString kExpandingStackFit = QStringLiteral("QStackedLayout::StackAll");
const QString kFillChild = QStringLiteral("StackAll fill child");
const QString kStackRenderObject = QStringLiteral("QStackedLayout");

enum class ScrollAxis { none, horizontal, vertical };

struct ScrollContext {
    const DocPath* path;
    ScrollAxis axis;
};

constexpr std::string_view kChildKeys[] = {"layout",     "screen", "screens", "regions", "children",
                                           "components", "fields", "actions", "items"};
constexpr std::string_view kHeavyTypes[] = {
    "card",    "detail",       "document",      "form",       "grid",     "list",      "panel",
    "preview", "region",       "screen",        "select",     "split",    "stack",     "tabs",
    "upload",  "image-upload", "image-preview", "horizontal", "vertical", "scrollarea"};
constexpr std::string_view kWebStyleKeys[] = {"display",    "flex",           "flexGrow",  "flexShrink",
                                              "overflow",   "overflowX",      "overflowY", "gap",
                                              "alignItems", "justifyContent", "whiteSpace"};
constexpr std::string_view kKnownViewports[] = {"scroll", "fixed", "locked", "stationary"};
constexpr std::string_view kConditionOperators[] = {
    "rule", "exists", "empty", "equals", "notEquals", "not_equals", "not", "and", "all", "or", "any"};
constexpr std::string_view kSizeKeys[] = {"width",     "height",   "minWidth",
                                          "minHeight", "maxWidth", "maxHeight"};
constexpr std::string_view kPositionKeys[] = {"left", "top", "right", "bottom", "width", "height"};

bool isTrue(const Json& value) {
    return value.is_boolean() && value.get<bool>();
}

QString bq(const QString& text) {
    return u'`' + text + u'`';
}

class LayoutValidator {
public:
    explicit LayoutValidator(ScenarioUiLayoutValidationResult& result) : result_(result) {}

    void walk(const Json& value, const ScrollContext* enclosing, const DocPath& path) {
        if (value.is_array()) {
            std::size_t index = 0;
            for (const Json& item : value) {
                walk(item, enclosing, DocPath(path, index++));
            }
            return;
        }
        if (!value.is_object()) {
            return;
        }
        std::string typeScratch;
        std::optional<std::string_view> typeText = textOf(value, "type", typeScratch);
        if (!typeText) {
            typeText = textOf(value, "kind", typeScratch);
        }
        const std::string_view type = typeText.value_or(std::string_view());
        const std::string lowerType = lowerText(type);
        const ScrollAxis ownAxis = scrollAxis(lowerType, value);
        checkRuntimeCompatibility(value, path);
        const ScrollAxis enclosingAxis = enclosing != nullptr ? enclosing->axis : ScrollAxis::none;
        if (enclosing != nullptr && hasExpansionHint(value)) {
            error(path.toString() + QStringLiteral(" 在滚动上下文 ") + enclosing->path->toString() +
                  QStringLiteral(" 内声明了 expand/fill 语义，这会触发 ") + kToolkit +
                  QStringLiteral(" 的零尺寸或 flex 布局错误。"));
        }
        if (type == "stack") {
            checkStack(value, enclosingAxis, path);
        }
        if (type == "split" && enclosingAxis == ScrollAxis::horizontal) {
            std::string scratch;
            const auto direction = textOf(value, "direction", scratch);
            if (!direction || lowerText(*direction) != "vertical") {
                error(path.toString() +
                      QStringLiteral(" 使用横向 split，但它位于横向滚动上下文中。split 的内部会使用 ") +
                      kFlexChild + QStringLiteral("，当前组合容易导致布局失败。"));
            }
        }
        if (enclosingAxis == ScrollAxis::horizontal && isOneOf(lowerType, kHeavyTypes)) {
            error(path.toString() + QStringLiteral(" 是 ") + toQString(type) +
                  QStringLiteral("，且位于横向滚动上下文中。该组合通常会触发 width/") + kFlexChild +
                  QStringLiteral(" 约束问题，当前已阻止渲染。"));
        }
        const ScrollContext own{&path, ownAxis};
        const ScrollContext* forChildren = ownAxis != ScrollAxis::none ? &own : enclosing;
        for (std::string_view key : kChildKeys) {
            const Json* child = jsonMember(value, key);
            if (child == nullptr) {
                continue;
            }
            if (child->is_object()) {
                walk(*child, forChildren, DocPath(path, key));
            } else if (child->is_array()) {
                const DocPath listPath(path, key);
                std::size_t index = 0;
                for (const Json& item : *child) {
                    walk(item, forChildren, DocPath(listPath, index++));
                }
            }
        }
    }

private:
    void error(QString text) { result_.errors.append(std::move(text)); }
    void warning(QString text) { result_.warnings.append(std::move(text)); }

    static ScrollAxis scrollAxis(std::string_view lowerType, const Json& node) {
        if (lowerType == "horizontal") {
            return ScrollAxis::horizontal;
        }
        if (lowerType != "scrollarea") {
            return ScrollAxis::none;
        }
        std::string scratch;
        std::optional<std::string_view> axis = textOf(node, "axis", scratch);
        if (!axis) {
            axis = textOf(node, "direction", scratch);
        }
        if (!axis) {
            axis = textOf(node, "orientation", scratch);
        }
        if (axis) {
            const std::string lower = lowerText(*axis);
            if (lower == "horizontal" || lower == "row" || lower == "x") {
                return ScrollAxis::horizontal;
            }
            if (lower == "vertical" || lower == "column" || lower == "y") {
                return ScrollAxis::vertical;
            }
        }
        std::string overflowScratch;
        const auto overflowX =
            textOf(jsonObjectOrEmpty(jsonValueAt(node, "style")), "overflowX", overflowScratch);
        if (overflowX) {
            const std::string lower = lowerText(*overflowX);
            if (lower == "auto" || lower == "scroll") {
                return ScrollAxis::horizontal;
            }
        }
        return ScrollAxis::vertical;
    }

    static bool hasExpansionHint(const Json& node) {
        if (isTrue(jsonValueAt(node, "expanded")) || isTrue(jsonValueAt(node, "expand"))) {
            return true;
        }
        for (std::string_view key : {"flex", "flexGrow", "grow"}) {
            if (!jsonValueAt(node, key).is_null()) {
                return true;
            }
        }
        if (isTrue(jsonValueAt(node, "stretch")) || isTrue(jsonValueAt(node, "matchParent"))) {
            return true;
        }
        const Json& style = jsonObjectOrEmpty(jsonValueAt(node, "style"));
        for (std::string_view key : {"flex", "flexGrow", "grow"}) {
            if (!jsonValueAt(style, key).is_null()) {
                return true;
            }
        }
        for (std::string_view key : {"height", "minHeight", "width", "minWidth"}) {
            const Json& size = jsonValueAt(style, key);
            if (size.is_string() && size.get_ref<const std::string&>() == "100%") {
                return true;
            }
        }
        std::string scratch;
        const auto fit = textOf(node, "fit", scratch);
        if (fit && lowerText(*fit) == "expand") {
            return true;
        }
        const Json& position = jsonValueAt(node, "position");
        return position.is_object() && isTrue(jsonValueAt(position, "fill"));
    }

    void checkStack(const Json& node, ScrollAxis enclosingAxis, const DocPath& path) {
        std::string scratch;
        const auto fitText = textOf(node, "fit", scratch);
        const std::string fit = fitText ? lowerText(*fitText) : std::string();
        bool explicitSize = false;
        for (std::string_view key : kSizeKeys) {
            explicitSize = explicitSize || !jsonValueAt(node, key).is_null();
        }
        if (!explicitSize) {
            const Json& style = jsonObjectOrEmpty(jsonValueAt(node, "style"));
            for (std::string_view key : kSizeKeys) {
                explicitSize = explicitSize || !jsonValueAt(style, key).is_null();
            }
        }
        int childCount = 0;
        int unpositioned = 0;
        bool anyFill = false;
        if (const Json& children = jsonValueAt(node, "children"); children.is_array()) {
            for (const Json& child : children) {
                if (!child.is_object()) {
                    continue;
                }
                ++childCount;
                const Json& position = jsonValueAt(child, "position");
                bool positioned = position.is_object() || isTrue(jsonValueAt(child, "fill"));
                for (std::string_view key : kPositionKeys) {
                    positioned = positioned || jsonMember(child, key) != nullptr;
                }
                unpositioned += positioned ? 0 : 1;
                anyFill = anyFill || isTrue(jsonValueAt(position.is_object() ? position : child, "fill"));
            }
        }
        const QString where = path.toString();
        if (fit == "expand") {
            error(where + QStringLiteral(" 使用 ") + kExpandingStackFit +
                  QStringLiteral("，这会在滚动预览里放大无界约束问题，当前已阻止渲染。"));
        }
        if (anyFill && unpositioned == 0 && !explicitSize) {
            error(where + QStringLiteral(" 的 Stack 只有 ") + kFillChild +
                  QStringLiteral(" / 定位子节点且没有明确尺寸，容易生成 zero-size ") + kStackRenderObject +
                  QStringLiteral("。"));
        }
        if (enclosingAxis != ScrollAxis::none && anyFill && !explicitSize && fit != "loose") {
            error(where + QStringLiteral(" 位于滚动上下文中并使用 fill "
                                         "定位子节点，但没有明确尺寸，这类结构通常会直接触发布局失败。"));
        }
        if (childCount > 1 && unpositioned == 0 && !explicitSize) {
            warning(where +
                    QStringLiteral(
                        " 的 Stack 没有非定位子节点和明确尺寸，建议至少提供一个撑开尺寸的主内容节点。"));
        }
        if (unpositioned > 1 && !explicitSize) {
            error(where +
                  QStringLiteral(
                      " 的 Stack 包含多个非定位子节点但没有明确尺寸。Stack 不会按纵向/横向排列子节点，"
                      "容易生成重叠或无尺寸命中区域；请改为 vertical/horizontal/split，或为 Stack "
                      "提供明确尺寸和定位。"));
        }
    }

    void checkRuntimeCompatibility(const Json& node, const DocPath& path) {
        QStringList webKeys;
        if (const Json& style = jsonValueAt(node, "style"); style.is_object()) {
            for (const auto& [key, value] : style.items()) {
                if (isOneOf(key, kWebStyleKeys)) {
                    webKeys.append(toQString(key));
                }
            }
        }
        if (!webKeys.isEmpty()) {
            warning(
                path.toString() + QStringLiteral(".style 使用了偏 Web/CSS 的布局字段：") +
                webKeys.join(QStringLiteral(", ")) + QStringLiteral("。当前 ") + kToolkit +
                QStringLiteral(" SDUI Runtime 只会执行其中一部分语义，建议改成组件 type、direction、axis、"
                               "width/height 或 Runtime 支持的字段。"));
        }
        if (jsonMember(node, "dataSource") != nullptr) {
            warning(path.toString() +
                    QStringLiteral(" 使用 dataSource。当前 Runtime 更推荐使用 items/bind/value/content "
                                   "绑定列表数据；dataSource 可能无法按预期驱动列表项。"));
        }
        if (const Json* viewport = jsonMember(node, "viewport")) {
            std::string scratch;
            if (const auto text = jsonTextView(*viewport, scratch)) {
                const std::string lower = lowerText(*text);
                if (!isOneOf(lower, kKnownViewports)) {
                    warning(path.toString() + QStringLiteral(".viewport 使用了未知值 ") +
                            bq(toQString(lower)) + QStringLiteral("。当前 Runtime 只识别 ") +
                            bq(QStringLiteral("scroll")) + QStringLiteral(" 和 ") +
                            bq(QStringLiteral("fixed")) + QStringLiteral("，未知值会回退为 ") +
                            bq(QStringLiteral("scroll")) + QStringLiteral("。"));
                }
            }
        }
        if (const Json* showIf = jsonMember(node, "showIf")) {
            checkCondition(*showIf, DocPath(path, "showIf"));
        }
        if (const Json* enabledIf = jsonMember(node, "enabledIf")) {
            checkCondition(*enabledIf, DocPath(path, "enabledIf"));
        }
    }

    void checkCondition(const Json& value, const DocPath& path) {
        if (value.is_array()) {
            std::size_t index = 0;
            for (const Json& item : value) {
                checkCondition(item, DocPath(path, index++));
            }
            return;
        }
        if (!value.is_object()) {
            return;
        }
        for (const auto& [key, operand] : value.items()) {
            if (isOneOf(key, kConditionOperators)) {
                checkCondition(operand, DocPath(path, key));
            } else {
                warning(path.toString() + QStringLiteral(" 使用了当前 Runtime 不识别的条件操作符 ") +
                        bq(toQString(key)) + QStringLiteral("，该条件可能会被错误地当成 true。"));
            }
        }
    }

    ScenarioUiLayoutValidationResult& result_;
};

}  // namespace

ScenarioUiLayoutValidationResult ScenarioUiDocument::validateLayoutJson(const Json& document) {
    ScenarioUiLayoutValidationResult result;
    if (!isAppDocument(document)) {
        return result;
    }
    if (!isModuleBoundDocument(document)) {
        if (auto error = templateBackedDocumentError(document)) {
            result.errors.append(*error);
        }
        if (auto error = templateBackedStructureError(document)) {
            result.errors.append(*error);
        }
    }
    LayoutValidator validator(result);
    validator.walk(jsonValueAt(document, "layout"), nullptr, DocPath("$.layout"));
    for (const char* key : {"screens", "components"}) {
        if (const Json& list = jsonValueAt(document, key); list.is_array()) {
            const std::string root = std::string("$.") + key;
            const DocPath listPath(root);
            std::size_t index = 0;
            for (const Json& item : list) {
                validator.walk(item, nullptr, DocPath(listPath, index++));
            }
        }
    }
    return result;
}

}  // namespace qd::tessary
