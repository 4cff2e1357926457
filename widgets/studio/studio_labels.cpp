#include "widgets/studio/studio_labels.h"

#include <QHash>

namespace qd::widgets {

namespace {

struct KeyName {
    const char16_t* key;
    const char16_t* name;
};

constexpr KeyName kTemplateNames[] = {
    {u"outpatient-record", u"门诊病历"}, {u"hospital-record", u"住院大病历"},
    {u"first-note", u"首次病程录"},      {u"chief-note", u"主任查房记录"},
    {u"attend-note", u"主治查房记录"},   {u"routine-note", u"查房记录"},
    {u"dis-summary", u"出院病历摘要"},   {u"shift-summary", u"交接班小结"},
    {u"mdt-note", u"MDT诊前病历"},       {u"mdt-report", u"MDT会诊报告"},
    {u"tmp-pre-inquiry", u"预问诊"},     {u"tmp-inquiry", u"问诊工作台"},
    {u"tmp-record", u"文书生成"},        {u"tmp-expert", u"数字专家"},
    {u"tmp-mdt-expert", u"数字专家"},    {u"tmp-quiz", u"智能问卷"},
    {u"tmp-mdt", u"MDT工作台"},          {u"tmp-canvas", u"画布工作台"},
    {u"tmp-generate", u"文书工作台"},    {u"tmp-chat", u"智能对话"},
    {u"tmp-deep", u"深度智能"},          {u"consult-summary", u"咨询小结"},
    {u"consult-report", u"咨询报告"},
};

// Types 1 to 11 of the material palette: the primary shades, purple accent for 11.
constexpr QRgb kSceneColors[] = {
    0xFFFFC107, 0xFF4CAF50, 0xFFFF9800, 0xFF9C27B0, 0xFF009688, 0xFFF44336,
    0xFF2196F3, 0xFF795548, 0xFF00BCD4, 0xFF3F51B5, 0xFFE040FB,
};
constexpr QRgb kGrey = 0xFF9E9E9E;

struct TypeLabel {
    int type;
    const char16_t* label;
};

constexpr TypeLabel kDatasetTypes[] = {
    {1, u"预训练"},    {10, u"用户会话"}, {11, u"GPT生成"},  {12, u"问诊-病历"},
    {13, u"实体抽取"}, {20, u"微调数据"}, {21, u"偏好数据"}, {30, u"RAG数据"},
};

}  // namespace

QString JsonKeys::toName(const QString& key) {
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> table;
        for (const KeyName& entry : kTemplateNames) {
            table.insert(QString::fromUtf16(entry.key), QString::fromUtf16(entry.name));
        }
        return table;
    }();
    return names.value(key, QStringLiteral("无"));
}

QColor StudioSceneType::color(int type) {
    if (type < 1 || type > int(std::size(kSceneColors))) {
        return QColor::fromRgba(kGrey);
    }
    return QColor::fromRgba(kSceneColors[type - 1]);
}

QColor StudioSceneType::rightColor(int type) {
    QColor color = StudioSceneType::color(type);
    color.setAlpha(150);
    return color;
}

QString StudioDatasetType::toName(int type) {
    for (const TypeLabel& entry : kDatasetTypes) {
        if (entry.type == type) {
            return QString::fromUtf16(entry.label);
        }
    }
    return QStringLiteral("未知");
}

}  // namespace qd::widgets
