#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::research {

// One arm of a research project, as the project client, the project pages and the group screen
// read and write it. Same 22 keys as the subject client's group record, in this order; a missing
// `autoNum` is false here. The phase codes are read with models::ResearchPhases.
struct ResearchGroup {
    qint64 id = 0;
    qint64 userId = 0;
    QString name;
    std::optional<QString> description;
    qint64 scope = 0;   // 1 all subjects ("全部"), 2 specified subjects ("指定")
    qint64 type = 0;    // 1 scoring, 2 dialogue, 3 subject
    qint64 status = 0;  // 1 enabled
    qint64 projectId = 0;
    qint64 subjectNavId = 0;   // 0 or less: none
    qint64 researchNavId = 0;  // 0 or less: none
    qint64 showHealthy = 1;
    qint64 pushWithMsg = 0;
    std::optional<qint64> startTime;
    std::optional<qint64> endTime;
    std::optional<qint64> createTime;
    std::optional<qint64> updateTime;
    bool selected = false;  // the project's default group
    QString subjectTags;
    QString researchTags;
    std::optional<QString> numPrefix;
    bool autoNum = false;
    QString phases = QStringLiteral("0W");

    static const framework::RecordSchema<ResearchGroup>& schema();

    // "/" for a time below 1, else "yy年MM月dd日" in local time.
    QString startTimeStr() const;
    QString endTimeStr() const;
    QString toString() const;
};

}  // namespace qd::research
