#include "tessary/core/tool/tools/todo_read_tool.h"

#include "framework/core/uncaught_error.h"
#include "tessary/core/tool/tool_params.h"
#include "tessary/stores/todo_list_store.h"

#include <QStringList>

#include <algorithm>

namespace qd::tessary {

using framework::Json;

QString TodoReadTool::description() const {
    return QStringLiteral(
        "Read the current todo list. Returns a list of all todo items with their status (pending/completed). "
        "Use this to check what tasks are currently being tracked.");
}

Json TodoReadTool::inputSchema() const {
    Json format = params::property("string", QStringLiteral("Output format (default: text)"));
    format["enum"] = Json::array({"text", "json"});
    return params::objectSchema(
        Json{{"includeCompleted",
              params::property("boolean", QStringLiteral("Include completed items (default: true)"))},
             {"format", std::move(format)}});
}

bool TodoReadTool::validateParameters(const Json& p) const {
    if (!p.is_object()) {
        return false;
    }
    if (p.contains("includeCompleted") && !p["includeCompleted"].is_boolean()) {
        return false;
    }
    if (p.contains("format") && !(p["format"] == "text" || p["format"] == "json")) {
        return false;
    }
    return true;
}

QString TodoReadTool::escapeJson(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'\\': out += QStringLiteral("\\\\"); break;
            case u'"': out += QStringLiteral("\\\""); break;
            case u'\n': out += QStringLiteral("\\n"); break;
            case u'\r': out += QStringLiteral("\\r"); break;
            case u'\t': out += QStringLiteral("\\t"); break;
            default:
                if (c.unicode() < 0x20) {
                    out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                } else {
                    out += c;
                }
        }
    }
    return out;
}

QString TodoReadTool::jsonValue(const Json& value) {
    if (value.is_null()) {
        return QStringLiteral("null");
    }
    if (value.is_string()) {
        return u'"' + escapeJson(framework::toQString(value.get<std::string>())) + u'"';
    }
    if (value.is_array()) {
        QStringList parts;
        for (const Json& element : value) {
            parts.append(jsonValue(element));
        }
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    if (value.is_object()) {
        QStringList parts;
        for (const auto& [key, element] : value.items()) {
            parts.append(u'"' + escapeJson(framework::toQString(key)) + QStringLiteral("\": ") + jsonValue(element));
        }
        return u'{' + parts.join(QStringLiteral(", ")) + u'}';
    }
    return framework::toQString(value.dump());  // booleans and numbers; a real keeps its decimal point
}

QString TodoReadTool::formatJson(const QList<TodoItem>& items) const {
    QList<TodoItem> sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TodoItem& a, const TodoItem& b) { return a.order < b.order; });
    QString text = QStringLiteral("{\n  \"item_count\": %1,\n  \"pending_count\": %2,\n  \"completed_count\": %3,\n"
                                  "  \"items\": [\n")
                       .arg(items.size())
                       .arg(store_->pendingCount())
                       .arg(store_->completedItems().size());
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        text += QStringLiteral("    {\n");
        const Json json = sorted[i].toJson();
        qsizetype entry = 0;
        for (const auto& [key, value] : json.items()) {
            text += QStringLiteral("    \"") + framework::toQString(key) + QStringLiteral("\": ") + jsonValue(value);
            text += ++entry < qsizetype(json.size()) ? QStringLiteral(",\n") : QStringLiteral("\n");
        }
        text += i + 1 < sorted.size() ? QStringLiteral("    },\n") : QStringLiteral("    }\n");
    }
    return text + QStringLiteral("  ]\n}\n");
}

QCoro::Task<ToolExecutionResult> TodoReadTool::execute(Json p, ToolContext) {
    std::exception_ptr failure;
    try {
        const bool includeCompleted = p.value("includeCompleted", true);
        const QString format = p.contains("format") && p["format"].is_string()
                                   ? framework::toQString(p["format"].get<std::string>())
                                   : QStringLiteral("text");
        const QList<TodoItem> items = includeCompleted ? store_->getAllItems() : store_->pendingItems();
        const QString output =
            format == u"json" ? formatJson(items) : store_->formatItems(includeCompleted);
        ToolMetadata metadata;
        metadata.extra = Json{{"kind", "todo"},
                              {"tool", "todoread"},
                              {"item_count", items.size()},
                              {"pending_count", store_->pendingCount()},
                              {"completed_count", store_->completedItems().size()},
                              {"format", format.toStdString()}};
        co_return ToolExecutionResult::success(output, QStringLiteral("Todo List (%1 items)").arg(items.size()),
                                               std::move(metadata));
    } catch (...) {
        failure = std::current_exception();
    }
    const QString error = framework::describeError(failure);
    ToolMetadata metadata;
    metadata.extra = Json{{"error", error.toStdString()}};
    co_return ToolExecutionResult::success(QStringLiteral("Failed to read todo list: ") + error,
                                           QStringLiteral("TodoRead Failed"), std::move(metadata));
}

}  // namespace qd::tessary
