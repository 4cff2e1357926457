#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// A research group as the subject client's group query and the research-data export read it.
// The research module's own group record carries the same 22 keys in another order; here
// `autoNum` stays null when the reply has none.
struct ResearchGroup {
    qint64 id = 0;
    qint64 userId = 0;
    QString name;
    std::optional<QString> description;
    qint64 scope = 0;  // 1 all subjects, 2 specified subjects
    qint64 type = 0;   // 1 scoring, 2 dialogue, 3 subject
    qint64 status = 0;
    qint64 projectId = 0;
    qint64 subjectNavId = 0;
    qint64 researchNavId = 0;
    std::optional<QString> numPrefix;
    std::optional<bool> autoNum;
    qint64 showHealthy = 1;
    qint64 pushWithMsg = 0;
    std::optional<qint64> startTime;
    std::optional<qint64> endTime;
    std::optional<qint64> createTime;
    std::optional<qint64> updateTime;
    bool selected = false;
    QString subjectTags;
    QString researchTags;
    QString phases = QStringLiteral("0W");  // follow-up phase codes, see ResearchPhases

    static const framework::RecordSchema<ResearchGroup>& schema();

    QString startTimeStr() const;
    QString endTimeStr() const;
    QString toString() const;
};

}  // namespace qd::models
