#include "framework/constants/record_prop.h"

#include <QHash>
#include <QStringView>

#include <array>
#include <utility>

namespace qd::framework {

namespace {

constexpr std::array<std::pair<QStringView, QStringView>, 39> kTitles{{
    {u"inquiry", u"问诊"},
    {u"diagnosis", u"诊断"},
    {u"diagnosisCode", u"编码"},
    {u"chiefComplaint", u"主诉"},
    {u"hisPresent", u"现病史"},
    {u"hisPast", u"既往史"},
    {u"hisSurgery", u"手术史"},
    {u"hisAllergy", u"过敏史"},
    {u"hisPersonal", u"个人史"},
    {u"hisFamily", u"家族史"},
    {u"hisMarriage", u"婚育史"},
    {u"hisMenstrual", u"月经史"},
    {u"general", u"一般情况"},
    {u"insight", u"自知力"},
    {u"cognitive", u"认知活动"},
    {u"emotional", u"情感活动"},
    {u"behavioral", u"意志行为"},
    {u"exaPhysical", u"体格检查"},
    {u"hisInfectious", u"传染病史"},
    {u"inquiryRecord", u"问诊点评"},
    {u"exaAuxiliary", u"辅助检查"},
    {u"exaMental", u"精神检查"},
    {u"mainProblem", u"主要问题"},
    {u"mentalPsyState", u"心理状态"},
    {u"socialFunctioning", u"社会功能"},
    {u"psyAssessment", u"心理评估"},
    {u"caseConceptualization", u"个案概念化"},
    {u"treatmentPlan", u"咨询计划"},
    {u"treatmentProcess", u"咨询过程记录"},
    {u"evaluationFeedback", u"评估反馈"},
    {u"age", u"年龄"},
    {u"gender", u"性别"},
    {u"length", u"长度"},
    {u"score", u"分数"},
    {u"stars", u"星数"},
    {u"orders", u"医嘱"},
    {u"treatment", u"治疗"},
    {u"drugReport", u"用药报告"},
    {u"record", u"病历"},
}};

constexpr std::array<QStringView, 34> kOrder{
    u"诊断",     u"初步诊断", u"诊断建议",   u"编码",     u"主诉",         u"现病史",   u"既往史",
    u"手术史",   u"过敏史",   u"个人史",     u"家族史",   u"婚育史",       u"月经史",   u"传染病史",
    u"一般情况", u"自知力",   u"认知活动",   u"情感活动", u"意志行为",     u"体格检查", u"辅助检查",
    u"精神检查", u"诊疗计划", u"用药报告",   u"治疗",     u"医嘱",         u"主要问题", u"心理状态",
    u"社会功能", u"心理评估", u"个案概念化", u"咨询计划", u"咨询过程记录", u"评估反馈",
};

const QHash<QString, QString>& titlesByKey() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        t.reserve(qsizetype(kTitles.size()));
        for (const auto& [key, title] : kTitles) {
            t.insert(key.toString(), title.toString());
        }
        return t;
    }();
    return table;
}

}  // namespace

QString RecordProp::toName(const QString& key) {
    return titlesByKey().value(key, QStringLiteral("Unknown"));
}

QStringList RecordProp::orderList() {
    QStringList list;
    list.reserve(qsizetype(kOrder.size()));
    for (QStringView title : kOrder) {
        list.append(title.toString());
    }
    return list;
}

}  // namespace qd::framework
