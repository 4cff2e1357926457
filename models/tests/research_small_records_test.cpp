#include "framework/core/errors.h"
#include "models/report/htp_report.h"
#include "models/report/psy_report.h"
#include "models/research/extract_item_data.h"
#include "models/research/subject_collect.h"
#include "models/scoring/score_dim_item.h"
#include "models/task/task_timer.h"
#include "models/user/import_user.h"
#include "testing/fake_clock.h"
#include "testing/fixed_time_zone.h"
#include "testing/log_capture.h"
#include "testing/record_test_support.h"

#include <QDebug>

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::fromJson;
using framework::Json;
using framework::toJson;

TEST(ImportUserParams, SheetCells) {
    struct Case {
        const char* name;
        QVariantMap row;
        QString phone;
        QString pwd;
        std::optional<qint64> age;
        int gender;
        qint64 userType;
    };
    const Case cases[] = {
        {"numeric phone cell", {{"手机号", 13812345678.0}, {"密码", "  secret1 "}}, "13812345678", "secret1", 0, 0, 1},
        {"integer cells", {{"手机号", qint64(13812345678)}, {"年龄", 30}, {"用户类型", 3}}, "13812345678", "", 30, 0, 3},
        {"text numbers", {{"年龄", "41"}, {"用户类型", "2"}, {"性别", "女"}}, "", "", 41, 2, 2},
        {"unreadable numbers", {{"年龄", "abc"}, {"用户类型", "x"}}, "", "", std::nullopt, 0, 1},
        {"fraction age", {{"年龄", 30.5}}, "", "", std::nullopt, 0, 1},
    };
    for (const Case& c : cases) {
        const auto params = ImportUserParams::fromExcelRow(c.row);
        EXPECT_EQ(params.phone, c.phone) << c.name;
        EXPECT_EQ(params.pwd, c.pwd) << c.name;
        EXPECT_EQ(params.age, c.age) << c.name;
        EXPECT_EQ(params.gender, c.gender) << c.name;
        EXPECT_EQ(params.userType, c.userType) << c.name;
        EXPECT_EQ(params.channel, "default") << c.name;
    }
    const auto named = ImportUserParams::fromExcelRow({{"昵称", " 小王 "}, {"工号", " A01 "}, {"科室部门", "心理科"}});
    EXPECT_EQ(named.nickName, "小王");
    EXPECT_EQ(named.unionId, "A01");
    EXPECT_EQ(named.workUnit, "心理科");
    const auto bare = ImportUserParams::fromExcelRow({});
    EXPECT_FALSE(bare.nickName);
    EXPECT_FALSE(bare.unionId);
    EXPECT_EQ(test::keysOf(toJson(bare)), (std::vector<std::string>{"phone", "pwd", "nickName", "age", "gender",
                                                                    "workUnit", "userType", "channel", "unionId"}));
}

TEST(ImportUserParams, GenderRule) {
    const std::pair<std::optional<QString>, int> cases[] = {
        {"Male", 1}, {"男", 1}, {"1", 1}, {"2", 2}, {"FEMALE", 2}, {"女", 2},
        {" 男", 0}, {"", 0}, {std::nullopt, 0}, {"未知", 0},
    };
    for (const auto& [text, gender] : cases) {
        EXPECT_EQ(ImportUserParams::parseGender(text), gender) << text.value_or("null").toStdString();
    }
    EXPECT_EQ(ImportUserParams::fromExcelRow({{"性别", 2}}).gender, 2) << "a numeric cell";
}

TEST(ImportUserParams, Validate) {
    const QString none;
    const std::tuple<QString, std::optional<QString>, QString, std::optional<QString>> cases[] = {
        {"", std::nullopt, "secret1", "手机号和工号至少填写一个"},
        {"", "", "secret1", "手机号和工号至少填写一个"},
        {"1381234567", "A01", "secret1", "手机号格式不正确"},
        {"13812345678", std::nullopt, "", "密码不能为空"},
        {"", "A01", "123456", std::nullopt},
        {"", "A01", "12345", "密码长度必须在6-15个字符之间"},
        {"", "A01", QString(16, QLatin1Char('x')), "密码长度必须在6-15个字符之间"},
        {"", "A01", QString(15, QLatin1Char('x')), std::nullopt},
        {"1381234567a", std::nullopt, "secret1", std::nullopt},
    };
    for (const auto& [phone, unionId, pwd, message] : cases) {
        ImportUserParams params;
        params.phone = phone;
        params.unionId = unionId;
        params.pwd = pwd;
        EXPECT_EQ(params.validate(), message) << phone.toStdString() << " / " << pwd.toStdString();
    }
}

TEST(ImportUserParams, PasswordStaysOutOfLogsAndResults) {
    auto params = ImportUserParams::fromExcelRow({{"手机号", "13812345678"}, {"密码", "Hunter2pass"}});
    test::LogCapture log("default");
    qWarning() << params;
    EXPECT_FALSE(log.text().contains(QStringLiteral("Hunter2pass"))) << log.text().toStdString();
    EXPECT_TRUE(log.text().contains(QStringLiteral("13812345678")));

    const auto failed = ImportUserResult::failed(3, QStringLiteral("已存在"), params.nickName, params.phone, params.unionId);
    EXPECT_EQ(toJson(failed).dump().find("Hunter2pass"), std::string::npos);
    EXPECT_EQ(toJson(failed).dump(),
              R"({"index":3,"phone":"13812345678","nickName":null,"unionId":null,"status":"failed","userId":null,"message":"已存在"})");
    EXPECT_EQ(toJson(ImportUserResult::success(1, "王", std::nullopt, "A01", 77)).dump(),
              R"({"index":1,"phone":null,"nickName":"王","unionId":"A01","status":"success","userId":77,"message":"导入成功"})");
}

TEST(SubjectCollect, PlaceholderAndJson) {
    test::FakeClock clock;
    const auto placeholder = SubjectCollect::ins(7, 3, QStringLiteral("录音"), clock);
    EXPECT_EQ(placeholder.id, 0);
    EXPECT_EQ(placeholder.subjectId, 7);
    EXPECT_EQ(placeholder.researchId, 3);
    EXPECT_EQ(placeholder.type, 2);
    EXPECT_EQ(placeholder.url, "");
    EXPECT_EQ(placeholder.size, 0);
    EXPECT_EQ(placeholder.stat, 0);
    EXPECT_EQ(placeholder.createTime, test::FakeClock::kDefaultStartMs);
    EXPECT_EQ(placeholder.updateTime, test::FakeClock::kDefaultStartMs);
    const Json written = toJson(placeholder);
    EXPECT_EQ(written.size(), 14u);
    EXPECT_TRUE(written.at("remark").is_null());
    EXPECT_EQ(toJson(fromJson<SubjectCollect>(written)), written);
    Json noUrl = written;
    noUrl.erase("url");
    EXPECT_EQ(test::failedKey([&] { fromJson<SubjectCollect>(noUrl); }), "url");
    test::FixedTimeZone zone;
    EXPECT_EQ(placeholder.createTimeStr(), "2024-01-15 17:00");
}

TEST(ScoreDimItemInfo, DefaultsKeyAndInputs) {
    auto item = fromJson<ScoreDimItemInfo>(Json::parse(
        R"({"prop": "chiefComplaint", "text": "完整吗", "itemIndex": 10, "dimIndex": 2, "score": 1, "required": true,
            "inputs": null})"));
    EXPECT_EQ(item.tableId, -1);
    EXPECT_EQ(item.result, -1.0);
    EXPECT_EQ(item.key(), "2-10");
    item.addInput("缺起病时间");
    item.addInput("缺起病时间");
    item.addInput("");
    item.addInput("缺诱因");
    EXPECT_EQ(item.inputs, (QStringList{"缺起病时间", "缺诱因"}));
    EXPECT_EQ(toJson(item).dump(),
              R"({"prop":"chiefComplaint","text":"完整吗","itemIndex":10,"dimIndex":2,"score":1.0,"required":true,)"
              R"("tableId":-1,"result":-1.0,"inputs":["缺起病时间","缺诱因"]})");
    for (const Json& bad : {Json(nullptr), Json(1)}) {
        Json json = toJson(item);
        json["required"] = bad;
        EXPECT_EQ(test::failedKey([&] { fromJson<ScoreDimItemInfo>(json); }), "required");
    }
    const auto dims = fromJson<ScoreDimItemsInfo>(
        Json{{"prop", "p"}, {"dimIndex", 2}, {"title", "主诉"}, {"items", Json::array({toJson(item)})}});
    EXPECT_EQ(dims.items.at(0).inputs.size(), 2);
    EXPECT_EQ(test::keysOf(toJson(dims)), (std::vector<std::string>{"prop", "dimIndex", "title", "items"}));
}

TEST(TaskTimerAndTrigger, GoldenJson) {
    const Json trigger = Json::parse(R"({"id": 1, "name": "入组", "description": "", "key": "enrol", "status": 1,
        "productLine": 1, "intervalTime": 0, "createTime": 2, "updateTime": 3, "selected": true})");
    const auto read = fromJson<TaskTrigger>(trigger);
    EXPECT_FALSE(read.selected);
    const Json written = toJson(read);
    EXPECT_EQ(written.size(), 9u);
    EXPECT_FALSE(written.contains("selected"));
    const Json timer = Json::parse(R"({"id": 1, "name": "每日", "cron": "0 0 8 * * ?", "description": "d", "status": 1,
        "productLine": 1, "type": 1, "lastExecuteTime": 1, "nextExecuteTime": 2, "createTime": 3, "updateTime": 4.5})");
    EXPECT_EQ(toJson(fromJson<TaskTimer>(timer)).at("updateTime"), 4);
    Json noCron = timer;
    noCron.erase("cron");
    EXPECT_EQ(test::failedKey([&] { fromJson<TaskTimer>(noCron); }), "cron");
}

TEST(PsyReport, DataAndContent) {
    const auto data = fromJson<PsyReportData>(Json::parse(R"({"localPath": "/tmp/a.bin", "cloudPath": ""})"));
    EXPECT_FALSE(data.researchId || data.subjectId || data.groupId);
    PsyReportContent content{42, data};
    EXPECT_EQ(toJson(content).dump(),
              R"({"userId":42,"reportData":{"researchId":null,"subjectId":null,"groupId":null,"localPath":"/tmp/a.bin","cloudPath":""}})");
    EXPECT_EQ(test::failedKey([] { fromJson<PsyReportData>(Json::parse(R"({"localPath": ""})")); }), "cloudPath");
}

TEST(HtpReport, GoldenRoundTripAndNullHistories) {
    const std::string text =
        R"({"data":{"type":9,"text":"房树人","url":"https://x/a.png","base64":"","mediaType":"image/png"},)"
        R"("insight":"初稿","insightHistory":["a","b"],"feature":"f","featureHistory":[],"report":null,)"
        R"("reportHistory":null,"original":"o"})";
    const auto report = fromJson<HtpReport>(Json::parse(text));
    EXPECT_EQ(toJson(report).dump(), text);
    EXPECT_EQ(report.data.type, 9);
    EXPECT_EQ(report.insightHistory, (QList<QString>{"a", "b"}));

    const auto bare = fromJson<HtpReport>(Json::parse(
        R"({"data": {"type": 9.7, "text": "", "url": "u", "base64": "", "mediaType": "image/jpeg"}})"));
    EXPECT_EQ(bare.data.type, 9);
    EXPECT_FALSE(bare.insightHistory || bare.featureHistory || bare.reportHistory);
    EXPECT_EQ(toJson(bare).dump(),
              R"({"data":{"type":9,"text":"","url":"u","base64":"","mediaType":"image/jpeg"},"insight":null,)"
              R"("insightHistory":null,"feature":null,"featureHistory":null,"report":null,"reportHistory":null,)"
              R"("original":null})");
}

TEST(HtpReport, RejectsMissingDataAndWrongKinds) {
    const struct {
        const char* json;
        const char* key;
    } cases[] = {
        {R"({"insight": "x"})", "data"},
        {R"({"data": null})", "data"},
        {R"({"data": "a.png"})", "data"},
        {R"({"data": {"type": 9, "text": "", "url": "u", "base64": ""}})", "data.mediaType"},
        {R"({"data": {"type": 9, "text": "", "url": "u", "base64": "", "mediaType": ""}, "featureHistory": ["a", 1]})",
         "featureHistory[1]"},
        {R"({"data": {"type": 9, "text": "", "url": "u", "base64": "", "mediaType": ""}, "report": 3})", "report"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::failedKey([&] { fromJson<HtpReport>(Json::parse(c.json)); }), c.key) << c.json;
    }
}

TEST(ExtractItemData, DateIsTheLocalDayOrASlash) {
    test::FixedTimeZone zone;  // UTC+8
    struct Case {
        const char* name;
        std::optional<qint64> time;
        const char* expected;
    };
    const Case cases[] = {
        {"no time", std::nullopt, "/"},
        {"zero", 0, "/"},
        {"negative", -5, "/"},
        {"first millisecond", 1, "1970-01-01"},
        {"late evening in UTC, next day here", 1709310600000, "2024-03-02"},  // 2024-03-01 16:30 UTC
        {"afternoon in UTC, same day here", 1709307000000, "2024-03-01"},     // 2024-03-01 15:30 UTC
    };
    for (const Case& c : cases) {
        ExtractItemData item;
        item.time = c.time;
        EXPECT_EQ(item.dateTimeStr(), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(ExtractItemData, ReadsAndWritesTimeAndText) {
    const auto item = fromJson<ExtractItemData>(Json::parse(R"({"time": 1709310600000.9, "text": "入院"})"));
    EXPECT_EQ(item.time, 1709310600000);
    EXPECT_EQ(item.text, QStringLiteral("入院"));
    EXPECT_EQ(toJson(item).dump(), R"({"time":1709310600000,"text":"入院"})");

    const auto bare = fromJson<ExtractItemData>(Json::object());
    EXPECT_FALSE(bare.time);
    EXPECT_FALSE(bare.text);
    EXPECT_EQ(toJson(bare).dump(), R"({"time":null,"text":null})");
    EXPECT_THROW(fromJson<ExtractItemData>(Json{{"text", 3}}), framework::JsonError);
}

}  // namespace
}  // namespace qd::models
