#pragma once

#include "framework/models/common/time_format.h"

#include <QString>
#include <QStringList>

#include <optional>

// Texts shared by the two records of a research group, which carry the same fields in different
// orders.
namespace qd::models::research_group_text {

// "/" for a time below 1 or none, else the local date as "yy年MM月dd日".
inline QString date(const std::optional<qint64>& time) {
    return framework::formatTime(time.value_or(0), QStringLiteral("/"), QStringLiteral("yy年MM月dd日"));
}

inline QString value(const QString& text) {
    return text;
}
inline QString value(const std::optional<QString>& text) {
    return text.value_or(QStringLiteral("null"));
}
inline QString value(qint64 number) {
    return QString::number(number);
}
inline QString value(const std::optional<qint64>& number) {
    return number ? QString::number(*number) : QStringLiteral("null");
}
inline QString value(bool flag) {
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

// "ResearchGroup{id: 1, userId: 2, ...}" over 18 of the fields.
template <class Group>
QString describe(const Group& g) {
    const std::pair<const char*, QString> parts[] = {
        {"id", value(g.id)},
        {"userId", value(g.userId)},
        {"name", value(g.name)},
        {"description", value(g.description)},
        {"scope", value(g.scope)},
        {"type", value(g.type)},
        {"status", value(g.status)},
        {"projectId", value(g.projectId)},
        {"subjectNavId", value(g.subjectNavId)},
        {"researchNavId", value(g.researchNavId)},
        {"showHealthy", value(g.showHealthy)},
        {"startTime", value(g.startTime)},
        {"endTime", value(g.endTime)},
        {"createTime", value(g.createTime)},
        {"updateTime", value(g.updateTime)},
        {"selected", value(g.selected)},
        {"subjectTags", value(g.subjectTags)},
        {"researchTags", value(g.researchTags)},
    };
    QStringList fields;
    for (const auto& [name, text] : parts) {
        fields.append(QString::fromLatin1(name) + QStringLiteral(": ") + text);
    }
    return QStringLiteral("ResearchGroup{") + fields.join(QStringLiteral(", ")) + QLatin1Char('}');
}

}  // namespace qd::models::research_group_text
