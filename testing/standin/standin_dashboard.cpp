#include "testing/standin/standin_dashboard.h"

#include "framework/config/endpoints.h"
#include "models/research/user_subject.h"
#include "testing/http_request.h"
#include "testing/standin/standin_backend.h"
#include "testing/standin/standin_catalogue_access.h"
#include "testing/standin/standin_research.h"
#include "testing/standin/standin_subjects.h"

#include <QDateTime>

namespace qd::test {

using framework::Json;
using framework::ResearchEndpoints;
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

Json subjectById(StandInBackend& backend, const HttpRequest& request) {
    const qint64 id = pathArgs(request, ResearchEndpoints::querySubjectById).first();
    const Json& research = backend.research();
    for (const Json& entry : listAt(research, "subjects")) {
        if (integerOf(entry, "twinId") != id) {
            continue;
        }
        const qint64 groupId = integerOf(entry, "groupId");
        if (!visibleResearchGroups(backend, backend.sessionOf(request)).contains(groupId)) {
            StandInBackend::refuseRequest(403, QStringLiteral("无权查看该被试"));
        }
        models::UserSubject subject;
        subject.id = id;
        subject.userId = integerOf(entry, "userId");
        subject.groupId = groupId;
        subject.name = text(at(entry, "name"));
        subject.subjectNum = text(at(entry, "subjectNum"));
        subject.gender = int(integerOf(entry, "gender"));
        subject.age = int(integerOf(entry, "age"));
        subject.status = 1;
        subject.baseTime = integerOf(entry, "baseTime");
        subject.createTime = subject.baseTime;
        subject.updateTime = subject.baseTime;
        if (const Json* group = groupNamed(research, groupId)) {
            subject.researchId = integerOf(*group, "projectId");
            subject.groupName = text(at(*group, "name"));
            for (const Json& project : listAt(research, "projects")) {
                if (integerOf(project, "id") == subject.researchId) {
                    subject.projectName = text(at(project, "name"));
                    subject.researchName = subject.projectName;
                }
            }
        }
        return framework::toJson(subject);
    }
    return catalogueSubjectById(backend, request);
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
        const qint64 twinId = integerOf(entry, "twinId");
        const QString name =
            QString::fromUtf8(kNames[index % std::size(kNames)]) +
            (index >= int(std::size(kNames)) ? QString::number(index / std::size(kNames) + 1) : QString());
        const Json* group = groupNamed(research, integerOf(entry, "groupId"));
        const QString prefix = group ? text(at(*group, "numPrefix")) : QString();
        entry["name"] = name.toStdString();
        entry["subjectNum"] =
            (prefix + QStringLiteral("%1").arg(index + 1, 3, 10, QChar(u'0'))).toStdString();
        entry["gender"] = index % 2 == 0 ? 2 : 1;
        entry["age"] = 14 + (index * 5) % 30;
        qint64 earliest = 0;
        for (const char* kind : {"details", "simples"}) {
            for (auto& [key, list] : entry[kind].items()) {
                for (Json& record : list) {
                    record["twinId"] = twinId;
                    record["twinName"] = name.toStdString();
                    if (key == "summaryList") {
                        record["archiveId"] = twinId;
                        record["archiveName"] = name.toStdString();
                    }
                    const Json& created = at(record, "createTime");
                    if (created.is_number() && (earliest == 0 || created.get<double>() < double(earliest))) {
                        earliest = qint64(created.get<double>());
                    }
                }
            }
        }
        entry["baseTime"] = earliest;
        ++index;
    }
}

void installDashboardRoutes(StandInBackend& backend, RestGateway& gateway) {
    const CatalogueRoute routes[] = {
        {"GET", below(ResearchEndpoints::querySubjectById), &subjectById},
    };
    installRoutes(backend, gateway, routes);
}

}  // namespace qd::test
