#include "models/kivo/res_icons.h"

namespace qd::models {

namespace {

struct IconEntry {
    ResIcons icon;
    const char* value;
    const char16_t* label;
};

constexpr IconEntry kIcons[] = {
    {ResIcons::smartToy, "smart_toy", u"AI助手"},
    {ResIcons::psychology, "psychology", u"心理"},
    {ResIcons::assistant, "assistant", u"助理"},
    {ResIcons::supportAgent, "support_agent", u"客服"},
    {ResIcons::medical, "medical", u"医疗"},
    {ResIcons::science, "science", u"科学"},
    {ResIcons::school, "school", u"教育"},
    {ResIcons::biotech, "biotech", u"研究"},
    {ResIcons::chat, "chat", u"对话"},
    {ResIcons::analytics, "analytics", u"分析"},
    {ResIcons::search, "search", u"检索"},
    {ResIcons::code, "code", u"编程"},
    {ResIcons::work, "work", u"工作"},
    {ResIcons::supervisor, "supervisor", u"监督"},
    {ResIcons::insights, "insights", u"洞察"},
    {ResIcons::clinical, "clinical", u"临床"},
    {ResIcons::summarize, "summarize", u"文书"},
    {ResIcons::orchestrator, "orchestrator", u"调度"},
    {ResIcons::followup, "followup", u"随访"},
    {ResIcons::profile, "profile", u"画像"},
    {ResIcons::group, "group", u"群组"},
    {ResIcons::person, "person", u"个人"},
};

const IconEntry& entry(ResIcons icon) {
    return kIcons[int(icon)];
}

}  // namespace

ResIcons ResIconsInfo::fromValue(const QString& text) {
    for (const IconEntry& e : kIcons) {
        if (text == QLatin1String(e.value)) {
            return e.icon;
        }
    }
    return ResIcons::smartToy;
}

QString ResIconsInfo::value(ResIcons icon) {
    return QString::fromLatin1(entry(icon).value);
}

QString ResIconsInfo::label(ResIcons icon) {
    return QString::fromUtf16(entry(icon).label);
}

}  // namespace qd::models
