#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// Where a biosignal analysis report's data file is: on this computer and in the object store
// (each empty when there is none).
struct PsyReportData {
    std::optional<qint64> researchId;
    std::optional<qint64> subjectId;
    std::optional<qint64> groupId;
    QString localPath;
    QString cloudPath;

    static const framework::RecordSchema<PsyReportData>& schema();
};

// The payload that saves a report for a user; only written.
struct PsyReportContent {
    qint64 userId = 0;
    PsyReportData reportData;

    static const framework::RecordSchema<PsyReportContent>& schema();
};

}  // namespace qd::models
