#include "testing/standin/standin_dashboard.h"

#include "testing/standin/standin_catalogue_access.h"

#include <QDateTime>

namespace qd::test {

using framework::Json;
using namespace catalogue;

namespace {

constexpr int kLineDays = 7;

const char* const kNames[] = {"周子涵", "陈思远", "林雨桐", "王浩然", "赵一诺", "孙嘉怡",
                              "李沐阳", "吴欣然", "郑可馨", "冯子墨", "何语嫣", "高俊熙"};

QString text(const Json& value) {
    return value.is_string() ? framework::toQString(value.get<std::string>()) : QString();
}

const Json* groupNamed(const Json& research, qint64 groupId) {
    for (const Json& group : research.at("groups")) {
        if (integerOf(group, "id") == groupId) {
            return &group;
        }
    }
    return nullptr;
}

}  // namespace

QList<models::CountLineItem> dailyCountLine(const Json& records, qint64 nowMs) {
    const QDate today = QDateTime::fromMSecsSinceEpoch(nowMs).date();
    QList<models::CountLineItem> line;
    for (int i = 0; i < kLineDays; ++i) {
        models::CountLineItem item;
        item.index = i;
        item.date = today.addDays(i - (kLineDays - 1)).toString(QStringLiteral("MM-dd"));
        line << item;
    }
    for (const Json& record : records) {
        const Json& created = at(record, "createTime");
        if (!created.is_number()) {
            continue;
        }
        const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(created.get<double>())).date();
        const qint64 back = day.daysTo(today);
        if (back >= 0 && back < kLineDays) {
            ++line[int(kLineDays - 1 - back)].count;
        }
    }
    return line;
}

void linkResearchSubjects(Json& research) {
    int index = 0;
    for (Json& entry : research["subjects"]) {
        // Every key of the entry is in place before `record` is taken: the entry keeps its members
        // in one vector, so adding a key afterwards would move the record away under the reference.
        const qint64 twinId = integerOf(at(entry, "record"), "id");
        entry["twinId"] = twinId;
        for (const char* kind : {"details", "simples"}) {
            if (!entry.contains(kind)) {
                entry[kind] = Json::object();
            }
        }
        Json& record = entry["record"];
        const QString name =
            QString::fromUtf8(kNames[index % std::size(kNames)]) +
            (index >= int(std::size(kNames)) ? QString::number(index / std::size(kNames) + 1) : QString());
        const Json* group = groupNamed(research, integerOf(entry, "groupId"));
        const QString prefix = group ? text(at(*group, "numPrefix")) : QString();
        record["name"] = name.toStdString();
        record["subjectNum"] =
            (prefix + QStringLiteral("%1").arg(index + 1, 3, 10, QChar(u'0'))).toStdString();
        record["gender"] = index % 2 == 0 ? 2 : 1;
        record["age"] = 14 + (index * 5) % 30;
        record["groupId"] = at(entry, "groupId");
        if (group != nullptr) {
            record["researchId"] = at(*group, "projectId");
            record["groupName"] = at(*group, "name");
            for (const Json& project : listAt(research, "projects")) {
                if (at(project, "id") == at(*group, "projectId")) {
                    record["projectName"] = at(project, "name");
                }
            }
        }
        qint64 earliest = 0;
        for (const char* kind : {"details", "simples"}) {
            for (auto& [key, list] : entry[kind].items()) {
                for (Json& data : list) {
                    data["twinId"] = twinId;
                    data["twinName"] = name.toStdString();
                    if (key == "summaryList") {
                        data["archiveId"] = twinId;
                        data["archiveName"] = name.toStdString();
                    }
                    const Json& created = at(data, "createTime");
                    if (created.is_number() && (earliest == 0 || created.get<double>() < double(earliest))) {
                        earliest = qint64(created.get<double>());
                    }
                }
            }
        }
        if (earliest > 0) {
            record["baseTime"] = earliest;
            record["createTime"] = earliest;
        }
        ++index;
    }
}

}  // namespace qd::test
