#include "models/export/export_tables.h"

#include "framework/core/record.h"
#include "models/export/export_logging.h"

#include <utility>

namespace qd::models {

using framework::Json;

namespace {

Json dateTimeJson(const QDateTime& time) {
    return time.isValid() ? Json(framework::toStdString(exportDateTimeText(time))) : Json();
}

template <class Row>
ExcelRows excelRows(const QList<ExportColumn>& columns, const QList<Row>& rows) {
    ExcelRows out;
    out.reserve(rows.size() + 1);
    QList<Json> header;
    header.reserve(columns.size());
    for (const ExportColumn& column : columns) {
        header.append(framework::toStdString(column.displayName));
    }
    qCDebug(lcExport) << "excel header:" << columns.size() << "columns," << header.size() << "cells";
    out.append(std::move(header));
    for (const Row& row : rows) {
        QList<Json> cells;
        cells.reserve(columns.size());
        for (const ExportColumn& column : columns) {
            const auto found = row.values.find(framework::toStdString(column.key));
            cells.append(found == row.values.end() || found->is_null() ? Json("") : *found);
        }
        out.append(std::move(cells));
    }
    qCDebug(lcExport) << "excel rows with header:" << out.size();
    return out;
}

template <class T>
Json listJson(const QList<T>& list) {
    Json array = Json::array();
    for (const T& item : list) {
        array.push_back(item.toJson());
    }
    return array;
}

}  // namespace

QString exportDateTimeText(const QDateTime& time) {
    QString text = time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (time.timeSpec() == Qt::UTC) {
        text += QLatin1Char('Z');
    }
    return text;
}

Json TimeSeriesRow::toJson() const {
    Json out = Json::object();
    out["timestamp"] = dateTimeJson(timestamp);
    out["values"] = values;
    return out;
}

SubjectTimeSeriesTable::SubjectTimeSeriesTable(qint64 subjectId, QString subjectNickname,
                                               QList<TimeSeriesRow> rows, QDateTime generatedAt)
    : subjectId(subjectId),
      subjectNickname(std::move(subjectNickname)),
      rows(std::move(rows)),
      generatedAt(std::move(generatedAt)) {}

ExcelRows SubjectTimeSeriesTable::toExcelRows() const {
    return excelRows(columns, rows);
}

Json SubjectTimeSeriesTable::toJson() const {
    Json out = Json::object();
    out["subjectId"] = subjectId;
    out["subjectNickname"] = framework::toStdString(subjectNickname);
    out["rows"] = listJson(rows);
    out["generatedAt"] = dateTimeJson(generatedAt);
    return out;
}

Json CohortSnapshotRow::toJson() const {
    Json out = Json::object();
    out["subjectId"] = subjectId;
    out["nickname"] = framework::toStdString(nickname);
    out["values"] = values;
    return out;
}

CohortWideSnapshotTable::CohortWideSnapshotTable(QList<qint64> subjectIds, QList<int> dataTypes,
                                                 QList<CohortSnapshotRow> rows, QDateTime generatedAt)
    : subjectIds(std::move(subjectIds)),
      dataTypes(std::move(dataTypes)),
      rows(std::move(rows)),
      generatedAt(std::move(generatedAt)) {}

ExcelRows CohortWideSnapshotTable::toExcelRows() const {
    return excelRows(columns, rows);
}

Json CohortWideSnapshotTable::toJson() const {
    Json out = Json::object();
    out["subjectIds"] = framework::toJson(subjectIds);
    out["dataTypes"] = framework::toJson(dataTypes);
    out["rows"] = listJson(rows);
    out["generatedAt"] = dateTimeJson(generatedAt);
    return out;
}

qint64 CohortMultiSheetData::totalRecords() const {
    qint64 total = 0;
    for (const SubjectTimeSeriesTable& table : subjectTables) {
        total += table.rows.size();
    }
    return total;
}

Json CohortMultiSheetData::toJson() const {
    Json out = Json::object();
    out["subjectIds"] = framework::toJson(subjectIds);
    out["dataTypes"] = framework::toJson(dataTypes);
    out["subjectTables"] = listJson(subjectTables);
    out["generatedAt"] = dateTimeJson(generatedAt);
    return out;
}

Json MultiSourceData::toJson() const {
    Json out = Json::object();
    out["twinId"] = twinId;
    out["userId"] = userId;
    out["nickname"] = framework::toStdString(nickname);
    out["code"] = framework::toStdString(code);
    out["quizList"] = listJson(quizList);
    out["summaryList"] = listJson(summaryList);
    out["healthDataList"] = framework::toJson(healthDataList);
    out["patientDataList"] = framework::toJson(patientDataList);
    return out;
}

}  // namespace qd::models
