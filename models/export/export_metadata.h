#pragma once

#include "framework/core/record.h"
#include "models/export/table_grid.h"
#include "models/item/category_item_data.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace qd::models {

// A question of a questionnaire as the export metadata lists it.
struct ExportQuizQuestion {
    qint64 nodeId = 0;
    QString text;

    static const framework::RecordSchema<ExportQuizQuestion>& schema();
};

// A scoring dimension of a questionnaire.
struct DimSettleBaseItemData {
    QString dimId;
    QString text;

    static const framework::RecordSchema<DimSettleBaseItemData>& schema();
};

// A form with its items.
struct FormMetadata {
    qint64 jsonId = 0;
    QString text;  // title
    QList<CategoryItemData> categories;

    static const framework::RecordSchema<FormMetadata>& schema();
};

// A questionnaire with its questions and scoring dimensions.
struct QuizMetadata {
    qint64 jsonId = 0;
    QString text;
    QList<ExportQuizQuestion> quizList;
    QList<DimSettleBaseItemData> dimList;

    static const framework::RecordSchema<QuizMetadata>& schema();
};

// A device data type (or, as `PatientMetadataVO`, a hospital record type) with its columns.
struct DeviceHealthMetadataVO {
    qint64 type = 0;
    QString name;
    QList<TableHeader> headers;

    static const framework::RecordSchema<DeviceHealthMetadataVO>& schema();
};

struct PatientMetadataVO : DeviceHealthMetadataVO {
    static const framework::RecordSchema<PatientMetadataVO>& schema();
};

// The rows of one device data type of an account (or, as `OraPatientExportVO`, of one hospital
// record type of a patient).
struct DeviceHealthExportVO {
    qint64 type = 0;
    QString name;
    QList<TableRow> rows;

    static const framework::RecordSchema<DeviceHealthExportVO>& schema();
};

struct OraPatientExportVO : DeviceHealthExportVO {
    static const framework::RecordSchema<OraPatientExportVO>& schema();
};

// One account's device data.
struct DevicesHealthExportVO {
    qint64 userId = 0;
    QList<DeviceHealthExportVO> dataRows;

    static const framework::RecordSchema<DevicesHealthExportVO>& schema();
};

// One patient's hospital data.
struct OraPatientsExportVO {
    QString patIndex;  // empty when absent
    QString patIdNo;   // empty when absent
    QList<OraPatientExportVO> dataRows;

    static const framework::RecordSchema<OraPatientsExportVO>& schema();
};

}  // namespace qd::models
