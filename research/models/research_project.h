#pragma once

#include "framework/core/record.h"
#include "models/charts/count_line_item.h"
#include "research/models/research_group.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::research {

// An account that works on a research project.
struct ResearchMember {
    qint64 id = 0;
    qint64 userId = 0;
    qint64 projectId = 0;
    QString userName;
    QString phone;
    std::optional<qint64> createTime;
    std::optional<qint64> updateTime;

    static const framework::RecordSchema<ResearchMember>& schema();

    // "yyyy-MM-dd HH:mm" in local time; the epoch when the time is missing.
    QString createTimeStr() const;
};

// A project with its groups, as the project detail page opens it.
struct ResearchProjectDetail {
    qint64 id = 0;
    QString name;
    QString description;
    std::optional<qint64> dutyMode;  // 0 open follow-up, 1 follow-up by the experimenter
    QList<ResearchGroup> researchGroup;
    qint64 startTime = 0;
    qint64 endTime = 0;

    static const framework::RecordSchema<ResearchProjectDetail>& schema();
};

// The dashboard's counts and daily series.
struct ResearchStatistic {
    qint64 projectCount = 0;
    qint64 groupCount = 0;
    qint64 subjectCount = 0;
    qint64 deviceCount = 0;
    qint64 quizCount = 0;
    qint64 summaryCount = 0;
    QList<qint64> groupIds{-1};
    QList<models::CountLineItem> quizLineItems;
    QList<models::CountLineItem> summaryLineItems;

    static const framework::RecordSchema<ResearchStatistic>& schema();

    // Both series have points (the dashboard draws its chart only then).
    bool hasLineData() const { return !quizLineItems.isEmpty() && !summaryLineItems.isEmpty(); }
};

}  // namespace qd::research
