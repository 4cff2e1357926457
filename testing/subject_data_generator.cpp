#include "testing/subject_data_generator.h"

#include "models/devices/device_merge_detail_data.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace qd::test {

using framework::Json;

namespace {

constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kDayMs = 86'400'000;

constexpr std::array<std::string_view, 10> kNames{"张伟", "王芳", "李娜", "刘洋", "陈静",
                                                  "杨帆", "赵敏", "黄磊", "周婷", "吴昊"};
struct Questionnaire {
    qint64 jsonId;
    std::string_view title;
    std::array<std::string_view, 3> dimensions;
};
constexpr std::array<Questionnaire, 4> kQuestionnaires{{
    {501, "PHQ-9 抑郁筛查量表", {"躯体症状", "认知情绪", "总分"}},
    {502, "GAD-7 广泛性焦虑量表", {"紧张不安", "过度担忧", "总分"}},
    {503, "匹兹堡睡眠质量指数", {"入睡时间", "睡眠效率", "日间功能"}},
    {504, "症状自评量表 SCL-90", {"躯体化", "强迫症状", "人际关系敏感"}},
}};
struct Form {
    qint64 jsonId;
    std::string_view title;
};
constexpr std::array<Form, 3> kForms{{{601, "基本信息登记表"}, {602, "每日情绪记录"}, {603, "随访记录单"}}};
constexpr std::array<std::string_view, 6> kKeywords{"失眠", "焦虑", "心慌", "不想活", "头痛", "食欲差"};
constexpr std::array<std::string_view, 4> kPhases{"0W", "2W", "1M", "3M"};
constexpr std::array<std::string_view, 3> kModels{"deepseek-chat", "qwen-plus", "glm-4"};
constexpr std::array<std::string_view, 4> kQuestions{"过去两周内，您有多少天感到心情低落？",
                                                     "做事时提不起劲或没有兴趣", "入睡困难或睡眠过多",
                                                     "感到疲倦或没有活力"};

template <class Array>
const auto& pick(const Array& values, std::uint64_t draw) {
    return values[std::size_t(draw % values.size())];
}

std::string str(std::string_view text) {
    return std::string(text);
}

}  // namespace

SubjectDataGenerator::SubjectDataGenerator(std::uint64_t seed, qint64 start, int days)
    : state_(seed), start_(start), days_(days < 1 ? 1 : days) {}

// SplitMix64: the standard library's distributions differ between implementations.
std::uint64_t SubjectDataGenerator::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

qint64 SubjectDataGenerator::between(qint64 low, qint64 high) {
    return low + qint64(next() % std::uint64_t(high - low + 1));
}

qint64 SubjectDataGenerator::someTime() {
    // Daytime hours of one of the days, to the second.
    return start_ + between(0, days_ - 1) * kDayMs + between(0, 14 * 3600) * 1000;
}

Json SubjectDataGenerator::questions(qint64 jsonId) {
    Json list = Json::array();
    for (int i = 0; i < 4; ++i) {
        const Json info{{"options", {"完全不会", "好几天", "一半以上的天数", "几乎每天"}},
                        {"required", true}};
        list.push_back({{"text", str(kQuestions[std::size_t(i)])},
                        {"infoJson", info.dump()},
                        {"nodeType", 32},
                        {"nodeId", jsonId * 100 + i},
                        {"posX", 120 * i},
                        {"posY", 80}});
    }
    return list;
}

Json SubjectDataGenerator::dimensions(qint64 jsonId) {
    const auto& q = kQuestionnaires[std::size_t(jsonId - kQuestionnaires[0].jsonId) % kQuestionnaires.size()];
    Json list = Json::array();
    for (std::size_t i = 0; i < q.dimensions.size(); ++i) {
        const qint64 original = between(0, 27);
        list.push_back({{"text", str(q.dimensions[i])},
                        {"score", double(original) * 1.25},
                        {"original", original},
                        {"originalTotal", 27},
                        {"result", original > 14 ? "中度" : "轻度"},
                        {"explain", "建议结合临床访谈综合判断"},
                        {"dimId", "d" + std::to_string(jsonId) + "-" + std::to_string(i)},
                        {"showResults", {2, 3}}});
    }
    return list;
}

Json SubjectDataGenerator::quiz() {
    const auto& q = pick(kQuestionnaires, next());
    Json scores = Json::object();
    for (int i = 0; i < 4; ++i) {
        scores[std::to_string(q.jsonId * 100 + i)] = between(0, 3);
    }
    const qint64 created = someTime();
    const auto name = pick(kNames, next());
    return {{"tableName", "user_quiz"},
            {"id", nextId_++},
            {"text", str(q.title)},
            {"createTime", created},
            {"recordTime", ""},
            {"jsonId", q.jsonId},
            {"flowType", 3},
            {"img", ""},
            {"userId", between(1, 50)},
            {"twinId", between(1, 50)},
            {"startTime", created - between(60, 900) * 1000},
            {"endTime", created},
            {"nodeId", between(1, 40)},
            {"groupId", between(1, 5)},
            {"taskId", between(1, 400)},
            {"stage", 1},
            {"value", between(0, 27)},
            {"scores", scores.dump()},
            {"results", dimensions(q.jsonId).dump()},
            {"simples", nullptr},
            {"kvs", Json::array({{{"key", "总分"}, {"value", between(0, 27)}}}).dump()},
            {"updateTime", created},
            {"status", 1},
            {"phase", str(pick(kPhases, next()))},
            {"twinName", str(name)},
            {"twinNum", "S-" + std::to_string(between(1, 300))},
            {"detail", ""}};
}

Json SubjectDataGenerator::summary() {
    const auto& form = pick(kForms, next());
    Json items = Json::array();
    const int count = int(between(1, 4));
    for (int i = 0; i < count; ++i) {
        items.push_back({{"nodeId", form.jsonId * 10 + i},
                         {"icon", ""},
                         {"text", i == 0 ? "今日情绪" : "睡眠时长"},
                         {"key", "k" + std::to_string(i)},
                         {"label", i == 0 ? "平稳" : "6 小时"},
                         {"value", between(1, 5)}});
    }
    const qint64 created = someTime();
    return {{"tableName", "user_summary"},
            {"id", nextId_++},
            {"text", str(form.title)},
            {"createTime", created},
            {"type", 0},
            {"title", str(form.title)},
            {"dateTime", created},
            {"recordTime", ""},
            {"jsonId", form.jsonId},
            {"flowType", 4},
            {"img", ""},
            {"userId", between(1, 50)},
            {"twinId", between(1, 50)},
            {"startTime", created - 120000},
            {"endTime", created},
            {"nodeId", between(1, 40)},
            {"groupId", between(1, 5)},
            {"summary", items.dump()},
            {"taskId", between(1, 400)},
            {"twinName", str(pick(kNames, next()))},
            {"twinNum", "S-" + std::to_string(between(1, 300))},
            {"phase", str(pick(kPhases, next()))},
            {"detail", ""}};
}

Json SubjectDataGenerator::report() {
    const Json extend{{"name", str(pick(kNames, next()))},
                      {"gender", next() % 2 ? "男" : "女"},
                      {"age", std::to_string(between(18, 70))},
                      {"nation", "汉族"}};
    const Json contents{{"title", "心理评估报告"},
                        {"summary", "近两周情绪较前平稳，睡眠仍欠佳。"},
                        {"score", between(40, 95)}};
    return {{"tableName", "user_report"},
            {"id", nextId_++},
            {"text", "心理评估报告"},
            {"createTime", someTime()},
            {"type", 1},
            {"jsonId", 701},
            {"flowType", 7},
            {"img", nullptr},
            {"userId", between(1, 50)},
            {"twinId", between(1, 50)},
            {"startTime", nullptr},
            {"endTime", nullptr},
            {"contents", contents.dump()},
            {"extend", extend.dump()},
            {"kvs", "[]"},
            {"status", 1},
            {"archiveId", between(1, 20)},
            {"archiveName", "门诊档案"},
            {"twinName", extend["name"]},
            {"userName", "林研究员"}};
}

Json SubjectDataGenerator::session() {
    const Json prompts = Json::array({{{"role", "user"}, {"content", "最近总是睡不着，怎么办？"}},
                                      {{"role", "assistant"},
                                       {"content", "可以先固定起床时间，睡前一小时避免使用手机。"},
                                       {"reason", ""},
                                       {"mark", ""}},
                                      {{"role", "user"}, {"content", "白天很困，可以午睡吗？"}}});
    const qint64 created = someTime();
    return {{"tableName", "user_session"},
            {"id", nextId_++},
            {"text", "睡眠咨询"},
            {"createTime", created},
            {"type", 0},
            {"title", "睡眠咨询"},
            {"chatId", between(1, 900)},
            {"jsonId", -1},
            {"flowType", -1},
            {"userId", between(1, 50)},
            {"twinId", between(1, 50)},
            {"uuid", "s-" + std::to_string(next() % 1000000007ULL)},
            {"prompts", prompts.dump()},
            {"message", "午睡控制在 20 分钟以内，下午三点后尽量不睡。"},
            {"model", str(pick(kModels, next()))},
            {"tableType", 3},
            {"keyId", between(1, 100)},
            {"detail", ""},
            {"updateTime", created}};
}

Json SubjectDataGenerator::quizSimple() {
    const auto& q = pick(kQuestionnaires, next());
    const qint64 created = someTime();
    return {{"id", nextId_++},
            {"text", str(q.title)},
            {"createTime", created},
            {"recordTime", ""},
            {"jsonId", q.jsonId},
            {"flowType", 3},
            {"img", ""},
            {"userId", between(1, 50)},
            {"twinId", between(1, 50)},
            {"nodeId", between(1, 40)},
            {"groupId", between(1, 5)},
            {"simples", dimensions(q.jsonId).dump()},
            {"twinName", str(pick(kNames, next()))},
            {"userName", "林研究员"},
            {"status", 1},
            {"updateTime", created},
            {"detail", ""},
            {"phase", str(pick(kPhases, next()))}};
}

Json SubjectDataGenerator::summarySimple() {
    const auto& form = pick(kForms, next());
    return {{"id", nextId_++},
            {"text", str(form.title)},
            {"createTime", someTime()},
            {"jsonId", form.jsonId},
            {"flowType", 4},
            {"userId", between(1, 50)},
            {"twinId", between(1, 50)},
            {"nodeId", between(1, 40)},
            {"groupId", between(1, 5)},
            {"img", nullptr},
            {"summary", "[]"},
            {"twinName", str(pick(kNames, next()))},
            {"userName", "林研究员"},
            {"detail", ""},
            {"phase", "0W"}};
}

Json SubjectDataGenerator::statRecognize() {
    const auto keyword = pick(kKeywords, next());
    return {
        {"tableName", "stat_recognize"}, {"id", nextId_++},           {"text", "我这几天一直" + str(keyword)},
        {"createTime", someTime()},      {"startTime", nullptr},      {"endTime", nullptr},
        {"userId", between(1, 50)},      {"chatId", between(1, 900)}, {"keyword", str(keyword)},
        {"level", between(1, 7)}};
}

Json SubjectDataGenerator::task() {
    const qint64 created = someTime();
    return {{"tableName", "user_task"},
            {"id", nextId_++},
            {"text", "完成今日情绪记录"},
            {"createTime", created},
            {"type", 1},
            {"title", "每日任务"},
            {"jsonId", pick(kForms, next()).jsonId},
            {"flowType", 4},
            {"userId", between(1, 50)},
            {"description", "请在今天 22:00 前完成"},
            {"productLine", 1},
            {"groupId", between(1, 5)},
            {"taskId", between(1, 400)},
            {"nodeId", between(1, 40)},
            {"status", between(0, 4)},
            {"startupTime", created},
            {"deadlineTime", created + kDayMs}};
}

Json SubjectDataGenerator::mixedList(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        switch (i % 8) {
            case 0:
            case 1:
                list.push_back(quiz());
                break;
            case 2:
                list.push_back(summary());
                break;
            case 3:
                list.push_back(session());
                break;
            case 4:
                list.push_back(task());
                break;
            case 5:
                list.push_back({{"tableName", "stat_heart"},
                                {"id", nextId_++},
                                {"createTime", someTime()},
                                {"minHeartRate", between(48, 62)},
                                {"maxHeartRate", between(110, 150)},
                                {"detail", ""}});
                break;
            case 6:
                list.push_back(report());
                break;
            default:
                list.push_back({{"tableName", "quiz_card"},
                                {"id", nextId_++},
                                {"text", "请完成 PHQ-9 问卷"},
                                {"createTime", someTime()},
                                {"nodeId", between(1, 40)},
                                {"nodeType", 132},
                                {"modeType", 1}});
                break;
        }
    }
    return list;
}

Json SubjectDataGenerator::taskMergeData(int tasks, int quizzes, int summaries) {
    Json taskList = Json::array(), quizList = Json::array(), summaryList = Json::array();
    for (int i = 0; i < tasks; ++i) {
        taskList.push_back(task());
    }
    for (int i = 0; i < quizzes; ++i) {
        quizList.push_back(quiz());
    }
    for (int i = 0; i < summaries; ++i) {
        if (i % 3 == 2) {
            // The same form sent twice on one day.
            Json again = summaryList[std::size_t(i - 1)];
            again["id"] = nextId_++;
            again["createTime"] = again["createTime"].get<qint64>() + between(1, 3600) * 1000;
            summaryList.push_back(std::move(again));
        } else {
            summaryList.push_back(summary());
        }
    }
    Json questionMaps = Json::object(), dimMaps = Json::object();
    for (const auto& q : kQuestionnaires) {
        questionMaps[std::to_string(q.jsonId)] = questions(q.jsonId);
        dimMaps[std::to_string(q.jsonId)] = dimensions(q.jsonId);
    }
    return {{"userTaskList", taskList},
            {"userQuizList", quizList},
            {"userSummaryList", summaryList},
            {"questionMaps", questionMaps},
            {"dimMaps", dimMaps}};
}

Json SubjectDataGenerator::lists(
    int each, std::initializer_list<std::pair<const char*, Json (SubjectDataGenerator::*)()>> kinds) {
    Json object = Json::object();
    for (const auto& [key, make] : kinds) {
        Json list = Json::array();
        for (int i = 0; i < each; ++i) {
            list.push_back((this->*make)());
        }
        object[key] = std::move(list);
    }
    return object;
}

Json SubjectDataGenerator::detailMerge(int each) {
    return lists(each, {{"userQuizList", &SubjectDataGenerator::quiz},
                        {"userSummaryList", &SubjectDataGenerator::summary},
                        {"statRecognizeList", &SubjectDataGenerator::statRecognize}});
}

Json SubjectDataGenerator::subjectDataDetails(int each) {
    return lists(each, {{"quizList", &SubjectDataGenerator::quiz},
                        {"summaryList", &SubjectDataGenerator::summary},
                        {"reportList", &SubjectDataGenerator::report}});
}

Json SubjectDataGenerator::subjectDataSimples(int each) {
    return lists(each, {{"quizList", &SubjectDataGenerator::quizSimple},
                        {"summaryList", &SubjectDataGenerator::summarySimple}});
}

Json SubjectDataGenerator::quizDetail(int results) {
    const auto& q = kQuestionnaires[0];
    Json quizzes = Json::array();
    for (int i = 0; i < results; ++i) {
        Json one = quiz();
        one["jsonId"] = q.jsonId;
        one["text"] = str(q.title);
        quizzes.push_back(std::move(one));
    }
    return {
        {"userQuizList", quizzes}, {"questionList", questions(q.jsonId)}, {"dimList", dimensions(q.jsonId)}};
}

std::string SubjectDataGenerator::sleepCodes(int minutes) {
    // Cycles of light sleep, deep sleep and rapid eye movement, with short waking spells.
    std::string text;
    text.reserve(std::size_t(minutes) * 2);
    int minute = 0;
    while (minute < minutes) {
        const int stage = std::array<int, 6>{2, 1, 2, 3, 2, 4}[std::size_t(next() % 6)];
        const int run = int(between(stage == 4 ? 1 : 5, stage == 4 ? 4 : 30));
        for (int i = 0; i < run && minute < minutes; ++i, ++minute) {
            if (!text.empty()) {
                text += ',';
            }
            text += char('0' + stage);
        }
    }
    return text;
}

models::DeviceMergeDetailData SubjectDataGenerator::wearableLists(int days) {
    models::DeviceMergeDetailData data;
    QList<models::DwdDeviceStaticHeartData> heart;
    QList<models::DwdDeviceSpo2Data> spo2;
    QList<models::DwdDeviceTotalStepData> steps;
    QList<models::DwdDeviceSleepData> sleep;
    heart.reserve(qsizetype(days) * 1440);
    spo2.reserve(qsizetype(days) * 144);
    const qint64 device = 1;
    qint64 rate = 68;
    for (int day = 0; day < days; ++day) {
        const qint64 dayStart = start_ + day * kDayMs;
        for (int minute = 0; minute < 1440; ++minute) {
            // A slow walk around a resting rate, kept within believable bounds.
            rate = std::clamp<qint64>(rate + between(-3, 3), 50, 135);
            heart.append({device, dayStart + minute * kMinuteMs, rate, false});
            if (minute % 10 == 0) {
                spo2.append({device, dayStart + minute * kMinuteMs, between(93, 99), false});
            }
        }
        const qint64 total = between(2000, 16000);
        steps.append({device, dayStart, total, double(total) * 0.04, double(total) * 0.7, 8000,
                      between(10, 90), false});
        const qint64 bedTime = dayStart + 15 * 3600'000LL + between(0, 120) * kMinuteMs;
        sleep.append(models::DwdDeviceSleepData(
            device, bedTime, QString::fromStdString(sleepCodes(int(between(300, 540)))), 1));
    }
    data.heartRateList = std::move(heart);
    data.spo2List = std::move(spo2);
    data.totalStepList = std::move(steps);
    data.sleepList = std::move(sleep);
    return data;
}

}  // namespace qd::test
