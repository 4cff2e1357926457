#pragma once

#include "framework/core/record.h"

#include <QDateTime>
#include <QList>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// The table shape of an export.
enum class ExportScheme { timeSeries, multiSheet, wideSnapshot };
enum class ExportFormat { excel, csv, json };

// The settings of one research data export. The export reads only the scheme, format and range;
// the rest is carried and written.
struct ExportConfig {
    ExportScheme scheme = ExportScheme::timeSeries;
    ExportFormat format = ExportFormat::excel;
    qint64 startTime = 0;  // ms
    qint64 endTime = 0;    // ms
    QList<qint64> dataTypes;
    qint64 groupId = -1;
    double completionThreshold = 0.0;
    bool deduplicate = false;

    static const framework::RecordSchema<ExportConfig>& schema();

    // From local midnight 7 days before `now`'s day to 23:59:59.000 of that day.
    static ExportConfig defaults(const QDateTime& now = QDateTime::currentDateTime());
    // The given values and this configuration's others; keeps `groupId`, resets the carried
    // data types, threshold and de-duplication to their defaults.
    ExportConfig copyWith(std::optional<ExportScheme> scheme = {}, std::optional<ExportFormat> format = {},
                          std::optional<qint64> startTime = {}, std::optional<qint64> endTime = {}) const;
};

// The outcome of one export attempt.
struct ExportResult {
    bool success = false;
    std::optional<QString> filePath;  // absent on failure
    qint64 fileSize = 0;
    qint64 recordCount = 0;
    std::optional<QString> errorMessage;  // absent on success
    qint64 durationMs = 0;

    static const framework::RecordSchema<ExportResult>& schema();
};

}  // namespace qd::models

namespace qd::framework {

// Written and read by value name.
template <>
struct JsonCodec<models::ExportScheme> {
    static void read(const Json& json, models::ExportScheme& out, const JsonPath& path);
    static Json write(models::ExportScheme value);
};

template <>
struct JsonCodec<models::ExportFormat> {
    static void read(const Json& json, models::ExportFormat& out, const JsonPath& path);
    static Json write(models::ExportFormat value);
};

}  // namespace qd::framework
