#include "tessary/core/agent/builtin/builtin_agents.h"

#include "framework/core/asset_bundle.h"

namespace qd::tessary {

namespace {

QStringList generalKeywords() {
    return {
        QStringLiteral("诊断"),        QStringLiteral("症状"),        QStringLiteral("患者"),
        QStringLiteral("病历"),        QStringLiteral("评估"),        QStringLiteral("治疗"),
        QStringLiteral("药物"),        QStringLiteral("抑郁"),        QStringLiteral("焦虑"),
        QStringLiteral("失眠"),        QStringLiteral("精神"),        QStringLiteral("心理"),
        QStringLiteral("情绪"),        QStringLiteral("咨询"),        QStringLiteral("辅导"),
        QStringLiteral("教育"),        QStringLiteral("教学"),        QStringLiteral("课程"),
        QStringLiteral("学习"),        QStringLiteral("diagnosis"),   QStringLiteral("patient"),
        QStringLiteral("symptom"),     QStringLiteral("clinical"),    QStringLiteral("mental"),
        QStringLiteral("psychiatric"), QStringLiteral("education"),   QStringLiteral("teaching"),
        QStringLiteral("course"),      QStringLiteral("learning"),    QStringLiteral("training"),
        QStringLiteral("student"),     QStringLiteral("医生"),        QStringLiteral("护士"),
        QStringLiteral("护理"),        QStringLiteral("复诊"),        QStringLiteral("随访"),
        QStringLiteral("初诊"),        QStringLiteral("病史"),        QStringLiteral("家族史"),
        QStringLiteral("用药"),        QStringLiteral("教师"),        QStringLiteral("教授"),
        QStringLiteral("学生"),        QStringLiteral("考试"),        QStringLiteral("论文"),
        QStringLiteral("研究"),        QStringLiteral("课题"),        QStringLiteral("教案"),
        QStringLiteral("培训"),        QStringLiteral("精神分裂"),    QStringLiteral("双相"),
        QStringLiteral("躁狂"),        QStringLiteral("幻觉"),        QStringLiteral("妄想"),
        QStringLiteral("强迫"),        QStringLiteral("恐惧"),        QStringLiteral("惊恐"),
        QStringLiteral("创伤"),        QStringLiteral("personality"), QStringLiteral("disorder"),
        QStringLiteral("cognitive"),   QStringLiteral("behavioral"),  QStringLiteral("therapy"),
        QStringLiteral("dsm"),         QStringLiteral("icd"),         QStringLiteral("量表"),
        QStringLiteral("mood"),        QStringLiteral("药物治疗"),    QStringLiteral("心理咨询"),
        QStringLiteral("副作用"),
    };
}

AgenticAgent generalAgent() {
    AgenticAgent agent;
    agent.id = QStringLiteral("general");
    agent.name = QStringLiteral("通用助手");
    agent.description =
        QStringLiteral("通用知识工作者 AI 助手，支持临床医生、咨询师、教学等多领域专业工作。");
    // "create_file" names no tool; it is kept because saved sessions and scenarios list the same ten.
    agent.tools = {QStringLiteral("read_file"), QStringLiteral("write_file"), QStringLiteral("create_file"),
                   QStringLiteral("edit_file"), QStringLiteral("glob"),       QStringLiteral("grep"),
                   QStringLiteral("skill"),     QStringLiteral("todoread"),   QStringLiteral("todowrite"),
                   QStringLiteral("task")};
    agent.model = QStringLiteral("sonnet");
    agent.color = QStringLiteral("#3B82F6");
    agent.maxTokens = 4096;
    agent.temperature = 0.7;
    agent.mode = AgentMode::primary;
    agent.builtIn = true;
    agent.keywords = generalKeywords();
    agent.systemPrompt = framework::AssetBundle::loadString(
        QStringLiteral("packages/tessary/assets/agents/general_prompt.md"));
    return agent;
}

}  // namespace

QList<AgenticAgent> builtinAgents() {
    return {generalAgent()};
}

const QString& dataSourceCitationRules() {
    static const QString rules = framework::AssetBundle::loadString(
        QStringLiteral("packages/tessary/assets/agents/data_source_citation_rules.md"));
    return rules;
}

}  // namespace qd::tessary
