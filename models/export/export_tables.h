#pragma once

#include "framework/core/json.h"
#include "models/export/export_column.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// Rows as the workbook and CSV writers take them: the header of display names, then one row per
// table row with one cell per column (the row's value under the column key, the empty text when
// missing or null).
using ExcelRows = QList<QList<framework::Json>>;

// One time point of a subject's series.
struct TimeSeriesRow {
    QDateTime timestamp;
    framework::Json values = framework::Json::object();  // column key -> cell; also "timestamp" text

    framework::Json toJson() const;
};

// One subject's series.
struct SubjectTimeSeriesTable {
    qint64 subjectId = 0;
    QString subjectNickname;
    QList<TimeSeriesRow> rows;
    QDateTime generatedAt;
    QList<ExportColumn> columns;  // set by the builder after construction

    SubjectTimeSeriesTable() = default;
    SubjectTimeSeriesTable(qint64 subjectId, QString subjectNickname, QList<TimeSeriesRow> rows,
                           QDateTime generatedAt);

    ExcelRows toExcelRows() const;
    framework::Json toJson() const;
};

// One subject of a cohort snapshot.
struct CohortSnapshotRow {
    qint64 subjectId = 0;
    QString nickname;
    framework::Json values = framework::Json::object();

    framework::Json toJson() const;
};

// A cohort, one row per subject.
struct CohortWideSnapshotTable {
    QList<qint64> subjectIds;
    QList<int> dataTypes;
    QList<CohortSnapshotRow> rows;
    QDateTime generatedAt;
    QList<ExportColumn> columns;

    CohortWideSnapshotTable() = default;
    CohortWideSnapshotTable(QList<qint64> subjectIds, QList<int> dataTypes, QList<CohortSnapshotRow> rows,
                            QDateTime generatedAt);

    ExcelRows toExcelRows() const;
    framework::Json toJson() const;
};

// A cohort, one sheet per subject.
struct CohortMultiSheetData {
    QList<qint64> subjectIds;
    QList<int> dataTypes;
    QList<SubjectTimeSeriesTable> subjectTables;
    QDateTime generatedAt;

    // Data rows over all sheets.
    qint64 totalRecords() const;
    framework::Json toJson() const;
};

// Everything fetched for one subject before its tables are built.
struct MultiSourceData {
    qint64 twinId = -1;  // -1 when the records were grouped by account
    qint64 userId = 0;
    QString nickname;
    QString code;
    QList<UserQuiz> quizList;
    QList<UserSummary> summaryList;
    std::optional<QList<framework::Json>> healthDataList;   // never filled
    std::optional<QList<framework::Json>> patientDataList;  // never filled

    framework::Json toJson() const;
};

// ISO-8601 local time with milliseconds; "Z" only for a UTC value.
QString exportDateTimeText(const QDateTime& time);

}  // namespace qd::models
