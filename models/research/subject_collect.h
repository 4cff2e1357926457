#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::models {

// A file collected for a subject: a recording, a picture or another document.
struct SubjectCollect {
    qint64 id = 0;  // 0 for a local placeholder
    qint64 subjectId = 0;
    qint64 researchId = 0;
    QString name;
    QString url;  // empty for a placeholder
    std::optional<QString> path;
    std::optional<QString> jobId;
    std::optional<QString> content;
    std::optional<QString> remark;
    qint64 stat = 0;  // a recording's length in seconds, 0 for a picture
    qint64 size = 0;
    qint64 type = 0;  // 2 for a new local recording
    qint64 createTime = 0;
    qint64 updateTime = 0;

    static const framework::RecordSchema<SubjectCollect>& schema();

    // A placeholder for a recording still being made, created and updated now.
    static SubjectCollect ins(qint64 subjectId, qint64 researchId, const QString& name,
                              const framework::Clock& clock);

    // "yyyy-MM-dd HH:mm" in local time.
    QString createTimeStr() const;
};

}  // namespace qd::models
