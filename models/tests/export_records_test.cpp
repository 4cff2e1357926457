#include "framework/core/errors.h"
#include "models/export/export_config.h"
#include "models/export/export_metadata.h"
#include "models/export/export_requests.h"
#include "models/export/export_tables.h"
#include "models/export/table_grid.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

QList<ExportColumn> columns() {
    return {{QStringLiteral("timestamp"), QStringLiteral("时间"), QStringLiteral("base")},
            {QStringLiteral("hr"), QStringLiteral("心率"), QStringLiteral("device_health")},
            {QStringLiteral("note"), QStringLiteral("备注"), QStringLiteral("form")}};
}

TEST(ExportConfig, DefaultsSpanTheLastWeekOfLocalDays) {
    const QDateTime now(QDate(2025, 3, 5), QTime(0, 0, 30));
    const ExportConfig config = ExportConfig::defaults(now);
    EXPECT_EQ(config.startTime,
              QDateTime(QDate(2025, 3, 5), QTime(0, 0)).toMSecsSinceEpoch() - 7 * 86'400'000LL);
    EXPECT_EQ(config.endTime, QDateTime(QDate(2025, 3, 5), QTime(23, 59, 59)).toMSecsSinceEpoch());
    EXPECT_EQ(
        framework::toJson(config).dump(),
        Json::parse(R"({"scheme": "timeSeries", "format": "excel", "startTime": )" +
                    std::to_string(config.startTime) + R"(, "endTime": )" + std::to_string(config.endTime) +
                    R"(, "dataTypes": [], "groupId": -1, "completionThreshold": 0.0, "deduplicate": false})")
            .dump());

    ExportConfig grouped = config;
    grouped.groupId = 12;
    grouped.deduplicate = true;
    const ExportConfig csv = grouped.copyWith({}, ExportFormat::csv);
    EXPECT_EQ(csv.format, ExportFormat::csv);
    EXPECT_EQ(csv.scheme, ExportScheme::timeSeries);
    EXPECT_EQ(csv.startTime, config.startTime);
    EXPECT_EQ(csv.endTime, config.endTime);
    EXPECT_EQ(csv.groupId, 12);
    EXPECT_FALSE(csv.deduplicate);
    EXPECT_EQ(framework::toJson(grouped.copyWith(ExportScheme::wideSnapshot)).at("scheme"), "wideSnapshot");
}

TEST(ExportTables, ExcelRows) {
    QList<TimeSeriesRow> rows;
    rows.append({QDateTime(QDate(2025, 3, 5), QTime(10, 0)),
                 Json::parse(R"({"timestamp": "2025-03-05 10:00", "hr": 0, "note": null, "extra": 1})")});
    rows.append({QDateTime(QDate(2025, 3, 5), QTime(10, 5)), Json::parse(R"({"hr": {"v": 1}})")});
    SubjectTimeSeriesTable table(7, QStringLiteral("张三"), rows, QDateTime(QDate(2025, 3, 6), QTime(9, 0)));
    EXPECT_TRUE(table.columns.isEmpty());
    EXPECT_EQ(table.toExcelRows(), (ExcelRows{{}, {}, {}})) << "no columns: empty header and rows";
    table.columns = columns();
    const ExcelRows excel = table.toExcelRows();
    ASSERT_EQ(excel.size(), 3);
    EXPECT_EQ(excel[0], (QList<Json>{"时间", "心率", "备注"}));
    EXPECT_EQ(excel[1], (QList<Json>{"2025-03-05 10:00", 0, ""}));
    EXPECT_EQ(excel[2], (QList<Json>{"", Json::parse(R"({"v": 1})"), ""}));

    SubjectTimeSeriesTable empty(1, QString(), {}, QDateTime());
    empty.columns = columns();
    EXPECT_EQ(empty.toExcelRows(), (ExcelRows{{"时间", "心率", "备注"}}));

    CohortWideSnapshotTable cohort({7, 8}, {}, {{7, QStringLiteral("甲"), Json::parse(R"({"hr": 60})")}},
                                   QDateTime(QDate(2025, 3, 6), QTime(9, 0)));
    cohort.columns = {columns()[1]};
    EXPECT_EQ(cohort.toExcelRows(), (ExcelRows{{"心率"}, {60}}));
    EXPECT_EQ(
        cohort.toJson().dump(),
        R"({"subjectIds":[7,8],"dataTypes":[],"rows":[{"subjectId":7,"nickname":"甲","values":{"hr":60}}],"generatedAt":"2025-03-06T09:00:00.000"})");

    const QList<TimeSeriesRow> five(5);
    CohortMultiSheetData sheets{
        {1, 2, 3}, {}, {table, empty, SubjectTimeSeriesTable(3, QString(), five, QDateTime())}, {}};
    EXPECT_EQ(sheets.totalRecords(), 7);
    EXPECT_EQ(CohortMultiSheetData().totalRecords(), 0);
    EXPECT_EQ(test::keysOf(table.toJson()),
              (std::vector<std::string>{"subjectId", "subjectNickname", "rows", "generatedAt"}));
}

TEST(ExportTables, ResultAndSourceBundleJson) {
    ExportResult failed;
    failed.errorMessage = QStringLiteral("磁盘已满");
    failed.durationMs = 12;
    EXPECT_EQ(
        framework::toJson(failed).dump(),
        R"({"success":false,"filePath":null,"fileSize":0,"recordCount":0,"errorMessage":"磁盘已满","durationMs":12})");
    MultiSourceData bundle;
    EXPECT_EQ(
        bundle.toJson().dump(),
        R"({"twinId":-1,"userId":0,"nickname":"","code":"","quizList":[],"summaryList":[],"healthDataList":null,"patientDataList":null})");
}

TEST(TableGrid, RowsAndLookup) {
    const auto row = framework::fromJson<TableRow>(Json::parse(R"({"id": 7.9, "grids": [
        {"prop": "recordTime", "value": 5}, {"prop": "hr", "value": null}, {"prop": "recordTime", "value": 6}]})"));
    EXPECT_EQ(row.id, 7);
    EXPECT_EQ(row.getValue(QStringLiteral("recordTime")), 5);
    EXPECT_TRUE(row.getValue(QStringLiteral("hr")).is_null());
    EXPECT_TRUE(row.getValue(QStringLiteral("timestamp")).is_null());
    EXPECT_EQ(framework::fromJson<TableRow>(Json::parse(R"({"grids": []})")).id, 0);
    EXPECT_THROW(framework::fromJson<TableRow>(Json::parse(R"({"id": 1})")), framework::JsonError);
    EXPECT_THROW(framework::fromJson<TableRow>(Json::parse(R"({"grids": [{"value": 1}]})")),
                 framework::JsonError);
    EXPECT_THROW(framework::fromJson<TableHeader>(Json::parse(R"({"label": "心率"})")), framework::JsonError);
}

TEST(ExportMetadata, Replies) {
    const auto form = framework::fromJson<FormMetadata>(Json::parse(
        R"({"jsonId": 12.0, "text": "基线", "categories": [{"nodeId": 1, "icon": "", "key": "sex", "value": 1}]})"));
    EXPECT_EQ(form.jsonId, 12);
    EXPECT_EQ(form.categories.size(), 1);
    const auto quiz = framework::fromJson<QuizMetadata>(Json::parse(
        R"({"jsonId": 3, "text": "PHQ-9", "quizList": [{"nodeId": 4, "text": "情绪"}], "dimList": [{"dimId": "d1", "text": "总分"}]})"));
    EXPECT_EQ(
        framework::toJson(quiz).dump(),
        R"({"jsonId":3,"text":"PHQ-9","quizList":[{"nodeId":4,"text":"情绪"}],"dimList":[{"dimId":"d1","text":"总分"}]})");

    const Json typed = Json::parse(R"({"type": 2, "name": "心率", "headers": []})");
    EXPECT_EQ(framework::toJson(framework::fromJson<PatientMetadataVO>(typed)),
              framework::toJson(framework::fromJson<DeviceHealthMetadataVO>(typed)));
    EXPECT_THROW(framework::fromJson<DeviceHealthMetadataVO>(Json::parse(R"({"type": 2, "name": "心率"})")),
                 framework::JsonError);

    const auto patient = framework::fromJson<OraPatientsExportVO>(Json::parse(
        R"({"patIdNo": null, "dataRows": [{"type": 1, "name": "检验", "rows": [{"grids": []}]}]})"));
    EXPECT_TRUE(patient.patIndex.isEmpty());
    EXPECT_TRUE(patient.patIdNo.isEmpty());
    EXPECT_EQ(patient.dataRows[0].rows.size(), 1);
    EXPECT_THROW(framework::fromJson<DevicesHealthExportVO>(Json::parse(R"({"userId": 1})")),
                 framework::JsonError);
}

TEST(ExportRequests, KeyOrder) {
    EXPECT_EQ(framework::toJson(UserDataRequest{1, 2, 1, {3}, 4, 5}).dump(),
              R"({"userId":1,"twinId":2,"product":1,"jsonIds":[3],"startTime":4,"endTime":5})");
    EXPECT_EQ(framework::toJson(GroupDataRequest{{1}, {2}, 1, {}, 4, 5}).dump(),
              R"({"userIds":[1],"twinIds":[2],"product":1,"jsonIds":[],"startTime":4,"endTime":5})");
    EXPECT_EQ(framework::toJson(DevicesHealthExportRequest{{1}, 4, 5, {2, 3}}).dump(),
              R"({"userIds":[1],"startTime":4,"endTime":5,"dataTypes":[2,3]})");
    OraPatientsExportRequest hospital;
    hospital.pair = {{QStringLiteral("P1"), QString()}};
    EXPECT_EQ(
        framework::toJson(hospital).dump(),
        R"({"pair":[{"patIndex":"P1","patIdNo":""}],"startTime":0,"endTime":0,"dataTypes":[],"format":null})");
    EXPECT_EQ(framework::toJson(MetadataRequest{{5, 6}}).dump(), R"({"ids":[5,6]})");
}

TEST(ExportColumn, EqualByKey) {
    const ExportColumn a{QStringLiteral("hr"), QStringLiteral("心率"), QStringLiteral("device_health")};
    EXPECT_EQ(a, (ExportColumn{QStringLiteral("hr"), QStringLiteral("HR"), QStringLiteral("stats")}));
    EXPECT_NE(a,
              (ExportColumn{QStringLiteral("hr2"), QStringLiteral("心率"), QStringLiteral("device_health")}));
}

}  // namespace
}  // namespace qd::models
