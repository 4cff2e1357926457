#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace qd::models {

// Request bodies of the export queries; written, never read.

// The forms or questionnaires whose metadata is wanted.
struct MetadataRequest {
    QList<qint64> ids;

    static const framework::RecordSchema<MetadataRequest>& schema();
};

// One subject's forms or questionnaires over a range.
struct UserDataRequest {
    qint64 userId = 0;
    qint64 twinId = 0;
    int product = 1;
    QList<qint64> jsonIds;
    qint64 startTime = 0;
    qint64 endTime = 0;

    static const framework::RecordSchema<UserDataRequest>& schema();
};

// Several subjects' forms or questionnaires over a range.
struct GroupDataRequest {
    QList<qint64> userIds;
    QList<qint64> twinIds;
    int product = 1;
    QList<qint64> jsonIds;
    qint64 startTime = 0;
    qint64 endTime = 0;

    static const framework::RecordSchema<GroupDataRequest>& schema();
};

struct DevicesHealthExportRequest {
    QList<qint64> userIds;
    qint64 startTime = 0;
    qint64 endTime = 0;
    QList<qint64> dataTypes;  // DeviceHealthMetadataVO::type values

    static const framework::RecordSchema<DevicesHealthExportRequest>& schema();
};

// A patient by index and identity number (each empty when the subject has none).
struct PatientIndexNoPair {
    QString patIndex;
    QString patIdNo;

    static const framework::RecordSchema<PatientIndexNoPair>& schema();
};

struct OraPatientsExportRequest {
    QList<PatientIndexNoPair> pair;
    qint64 startTime = 0;
    qint64 endTime = 0;
    QList<qint64> dataTypes;  // PatientMetadataVO::type values
    framework::Json format;   // not set by the export; sent as null

    static const framework::RecordSchema<OraPatientsExportRequest>& schema();
};

}  // namespace qd::models
