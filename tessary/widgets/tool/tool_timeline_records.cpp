#include "tessary/widgets/tool/tool_timeline_records.h"

#include "framework/core/json_parse.h"
#include "tessary/core/scenario/models/json_coercion.h"
#include "tessary/widgets/tool/tool_display_helpers.h"

#include <QRegularExpression>

namespace qd::tessary {

namespace {

using framework::Json;

std::optional<QString> metadataText(const ChatMessage& message, const char* key) {
    if (!message.metadata || !message.metadata->is_object()) {
        return std::nullopt;
    }
    const auto it = message.metadata->find(key);
    if (it == message.metadata->end() || !it->is_string()) {
        return std::nullopt;
    }
    return framework::toQString(it->get<std::string>());
}

QString upToLineBreak(const QString& text) {
    const qsizetype end = text.indexOf(u'\n');
    return end < 0 ? text : text.left(end);
}

QString withoutFirst(QString text, QStringView part) {
    const qsizetype at = text.indexOf(part);
    if (at >= 0) {
        text.remove(at, part.size());
    }
    return text;
}

bool startsWithBrace(const QString& text, QChar brace) {
    for (const QChar c : text) {
        if (!c.isSpace()) {
            return c == brace;
        }
    }
    return false;
}

QString praxisNextAction(const Json& value) {
    const QString action = value.is_string() ? framework::toQString(value.get<std::string>()) : QString();
    if (action == u"nextPage") return QStringLiteral("继续下一页检索");
    if (action == u"switchQuery") return QStringLiteral("需要调整检索词");
    if (action == u"switchProvider") return QStringLiteral("需要切换资料来源");
    if (action == u"stopSatisfied") return QStringLiteral("资料目标已满足");
    return QStringLiteral("等待下一步安排");
}

std::optional<QString> textAt(const Json& m, const char* key) {
    const auto it = m.find(key);
    if (it == m.end() || !it->is_string()) {
        return std::nullopt;
    }
    return framework::toQString(it->get<std::string>());
}

std::optional<qint64> integerAt(const Json& m, const char* key) {
    const auto it = m.find(key);
    if (it == m.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    return it->get<qint64>();
}

std::optional<QString> praxisStage(const std::optional<QString>& stage) {
    static const QHash<QString, QString> texts{
        {QStringLiteral("source"), QStringLiteral("正在准备资料来源")},
        {QStringLiteral("extract"), QStringLiteral("正在提取候选文本")},
        {QStringLiteral("normalize"), QStringLiteral("正在规范化资料")},
        {QStringLiteral("validate"), QStringLiteral("正在校验资料")},
        {QStringLiteral("compose"), QStringLiteral("正在生成资料库草稿")},
        {QStringLiteral("export"), QStringLiteral("正在生成本地制品")}};
    const auto it = stage ? texts.constFind(*stage) : texts.cend();
    return it == texts.cend() ? std::nullopt : std::optional<QString>(*it);
}

std::optional<QString> praxisStatus(const std::optional<QString>& status) {
    static const QHash<QString, QString> texts{{QStringLiteral("queued"), QStringLiteral("等待执行")},
                                               {QStringLiteral("running"), QStringLiteral("执行中")},
                                               {QStringLiteral("succeeded"), QStringLiteral("已完成")},
                                               {QStringLiteral("failed"), QStringLiteral("未完成，请查看详情")},
                                               {QStringLiteral("cancelled"), QStringLiteral("已取消")}};
    const auto it = status ? texts.constFind(*status) : texts.cend();
    return it == texts.cend() ? std::nullopt : std::optional<QString>(*it);
}

std::optional<QString> praxisRule(const QString& toolName, const Json* m) {
    if (toolName == u"praxis_record_production_page") {
        if (m) {
            const auto accepted = integerAt(*m, "acceptedCount");
            const auto pages = integerAt(*m, "pageCount");
            if (accepted && pages) {
                return QStringLiteral("已筛选 %1 页 · 已收录 %2 条 · ").arg(*pages).arg(*accepted) +
                       praxisNextAction(m->contains("nextAction") ? (*m)["nextAction"] : Json());
            }
        }
    } else if (toolName == u"praxis_search_sources") {
        if (m && m->contains("items") && (*m)["items"].is_array()) {
            const auto count = (*m)["items"].size();
            return count == 0 ? QStringLiteral("本页未找到匹配资料")
                              : QStringLiteral("检索到 %1 条候选资料").arg(count);
        }
    } else if (toolName == u"praxis_fetch_source") {
        if (m) {
            const auto availability = textAt(*m, "availability");
            if (availability == u"metadata_only") {
                return QStringLiteral("已冻结来源元数据");
            }
            if (availability) {
                return QStringLiteral("已冻结候选资料，等待整理");
            }
        }
    } else if (toolName == u"praxis_extract_evidence") {
        if (m && textAt(*m, "sourceId") && textAt(*m, "locator")) {
            return QStringLiteral("已提取候选证据文本，等待人工审核");
        }
    } else if (toolName == u"praxis_validate_draft") {
        if (m && m->contains("valid") && (*m)["valid"].is_boolean() && (*m)["valid"].get<bool>()) {
            return QStringLiteral("草稿结构校验通过");
        }
    } else if (toolName == u"praxis_run_pipeline") {
        if (m && textAt(*m, "jobId")) {
            return QStringLiteral("本地资料整理任务已启动");
        }
    } else if (toolName == u"praxis_get_job") {
        if (m) {
            const auto stage = praxisStage(textAt(*m, "stage"));
            const auto status = praxisStatus(textAt(*m, "status"));
            if (stage && status) {
                return *stage + QStringLiteral(" · ") + *status;
            }
        }
    } else if (toolName == u"deliver_praxis_draft") {
        if (m) {
            const auto status = textAt(*m, "status");
            if (status == u"continue_required") {
                const auto accepted = integerAt(*m, "acceptedCount");
                const auto target = integerAt(*m, "targetAccepted");
                if (accepted && target) {
                    return QStringLiteral("资料批次尚未完成 · 已收录 %1/%2 条，继续检索").arg(*accepted).arg(*target);
                }
                return QStringLiteral("资料来源尚未纳入本批次，继续检索后再生成草稿");
            }
            if (textAt(*m, "draftId")) {
                return status == u"delivered" ? QStringLiteral("资料草稿校验通过，已在本地打开")
                                              : QStringLiteral("已打开未保存的本地草稿");
            }
        }
    }
    return std::nullopt;
}

QString praxisSummary(const QString& t, const QString& toolName, const std::optional<QString>& toolTitle) {
    const Json parsed = framework::parseJson(framework::toStdString(t));
    const Json* m = parsed.is_object() ? &parsed : nullptr;
    if (auto text = praxisRule(toolName, m)) {
        return *text;
    }
    if (toolTitle && !toolTitle->trimmed().isEmpty()) {
        return toolTitle->trimmed();
    }
    return firstNonBlankLine(t);
}

QString readFileSummary(const QString& t) {
    static const QRegularExpression pathTag(QStringLiteral("<file path=\"([^\"]+)\""));
    static const QRegularExpression shown(QStringLiteral("shown=\"(\\d+)\""));
    static const QRegularExpression tick(QStringLiteral("^✅\\s*"));
    if (const auto path = pathTag.match(t); path.hasMatch()) {
        const QString captured = path.captured(1);
        const QString name = captured.mid(captured.lastIndexOf(u'/') + 1);
        if (const auto count = shown.match(t); count.hasMatch()) {
            return QStringLiteral("Read ") + count.captured(1) + QStringLiteral(" lines  ·  ") + name;
        }
        return name;
    }
    if (t.contains(u"read successfully:")) {
        QString text = t;
        return text.remove(tick);
    }
    return firstNonBlankLine(t);
}

}  // namespace

void ToolCallIndex::reset(QList<ToolCallRecord> history) {
    history_ = std::move(history);
    positions_.clear();
    positions_.reserve(history_.size());
    for (qsizetype i = 0; i < history_.size(); ++i) {
        if (!positions_.contains(history_[i].id)) {
            positions_.insert(history_[i].id, i);
        }
    }
}

const ToolCallRecord* ToolCallIndex::find(const QString& callId) const {
    const auto it = positions_.constFind(callId);
    return it == positions_.cend() ? nullptr : &history_[*it];
}

QString firstNonBlankLine(const QString& text) {
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (!line.trimmed().isEmpty()) {
            return line.trimmed().toString();
        }
    }
    return text.trimmed();
}

std::optional<QString> toolJsonSummary(const QString& t) {
    const bool object = startsWithBrace(t, u'{');
    if (!object && !startsWithBrace(t, u'[')) {
        return std::nullopt;
    }
    const Json value = framework::parseJson(framework::toStdString(t));
    if (value.is_object()) {
        QStringList keys;
        for (const auto& [key, item] : value.items()) {
            if (keys.size() == 3) {
                break;
            }
            keys.append(framework::toQString(key));
        }
        if (keys.isEmpty()) {
            return QStringLiteral("JSON object");
        }
        const auto n = value.size();
        return QStringLiteral("JSON object (%1 keys: %2%3)")
            .arg(n)
            .arg(keys.join(QStringLiteral(", ")), n > 3 ? QStringLiteral(", ...") : QString());
    }
    if (value.is_array()) {
        return QStringLiteral("JSON array (%1 items)").arg(value.size());
    }
    return object ? QStringLiteral("JSON object") : QStringLiteral("JSON array");
}

QString toolResultSummary(const QString& content, const QString& toolName,
                          const std::optional<QString>& toolTitle) {
    if (content.isEmpty()) {
        return {};
    }
    const QString t = content.trimmed();
    if (toolName.startsWith(u"praxis_") || toolName == u"deliver_praxis_draft") {
        return praxisSummary(t, toolName, toolTitle);
    }
    if (auto json = toolJsonSummary(t)) {
        return *json;
    }
    if (toolName == u"read_file") {
        return readFileSummary(t);
    }
    if (toolName == u"glob") {
        return t.startsWith(u"Found ") || t.startsWith(u"No files found") ? upToLineBreak(t) : firstNonBlankLine(t);
    }
    if (toolName == u"grep") {
        if (t.startsWith(u"✅ Grep")) {
            return upToLineBreak(withoutFirst(t, u"✅ "));
        }
        return t.startsWith(u"No matches found") ? upToLineBreak(t) : firstNonBlankLine(t);
    }
    if (toolName == u"write_file" || toolName == u"edit_file") {
        return upToLineBreak(withoutFirst(t, u"✅ "));
    }
    if (toolName == u"multiedit") {
        return withoutFirst(firstNonBlankLine(t), u"✅ ");
    }
    if (toolName == u"search_and_replace") {
        return firstNonBlankLine(t);
    }
    if (toolName == u"git_commit") {
        if (t.startsWith(u"No changes to commit")) {
            return upToLineBreak(t);
        }
        // "✅ Commit created:" is followed by the commit's hash and subject on the next line.
        if (t.startsWith(u"✅ Commit created:")) {
            const QStringList lines = t.split(u'\n');
            if (lines.size() > 1 && !lines[1].trimmed().isEmpty()) {
                return lines[1].trimmed();
            }
        }
        return firstNonBlankLine(t);
    }
    if (toolName == u"git_diff") {
        qsizetype lines = 0;
        for (const QStringView line : QStringView(t).split(u'\n')) {
            lines += line.trimmed().isEmpty() ? 0 : 1;
        }
        return QString::number(lines) + QStringLiteral(" lines");
    }
    if (toolName == u"skill") {
        return {};
    }
    return ToolDisplayHelpers::truncate(firstNonBlankLine(t), 100);
}

ToolStepRecord resolveToolStep(const ChatMessage& message, const ToolCallRecord* record) {
    ToolStepRecord step;
    if (record) {
        step.toolName = record->toolName;
        step.input = record->input;
        step.isSuccess = record->isSuccess;
    } else {
        step.toolName = metadataText(message, "toolName").value_or(QString());
        if (step.toolName.isEmpty()) {
            step.toolName = ToolDisplayHelpers::inferToolName(message.content);
        }
        step.isSuccess = !message.metadataFlag("error") && !message.content.startsWith(u"Tool ");
    }
    if (step.toolName == u"skill") {
        const Json& input = step.input ? *step.input : Json();
        const auto it = input.is_object() ? input.find("name") : input.end();
        step.skillName = input.is_object() && it != input.end() ? jsonAsString(*it).value_or(QString()) : QString();
    }
    step.displayName = ToolDisplayHelpers::displayName(step.toolName);
    step.argsDisplay = ToolDisplayHelpers::argsDisplay(step.toolName, step.input ? *step.input : Json());
    step.resultSummary = toolResultSummary(message.content, step.toolName, metadataText(message, "toolTitle"));
    step.rawOutput = message.content;
    step.messageId = message.id;
    return step;
}

QList<ToolStepRecord> resolveToolSteps(const QList<ChatMessage>& messages, const ToolCallIndex& index) {
    QList<ToolStepRecord> steps;
    steps.reserve(messages.size());
    for (const ChatMessage& message : messages) {
        steps.append(resolveToolStep(message, message.toolCallId ? index.find(*message.toolCallId) : nullptr));
    }
    return steps;
}

}  // namespace qd::tessary
