#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Inputs that once broke a decoder of outside bytes, and a few well-formed ones beside them. The
// tests hold each decoder to them, and the fuzz targets start from them (fuzz/write_seeds.cpp),
// so both read the same cases. Plain standard C++: the fuzz build links no test framework.
namespace qd::test::fixtures {

// `depth` arrays around `inner`.
inline std::string nested(int depth, const std::string& inner = "0") {
    return std::string(std::size_t(depth), '[') + inner + std::string(std::size_t(depth), ']');
}

// Event-stream bodies.
inline std::string streamBlockEdge() {
    // An unfinished four-byte lead at a 64-byte block edge, then a lead where its continuation
    // should be; the next piece brings a continuation and the line ends.
    return "data: " + std::string(57, 'a') + "\xF3\xD3" + "\x80\n\n";
}
inline std::string streamLineEndsAfterBadLead() {
    return std::string(61, 'a') + "\xFF\n\n";  // 64 bytes: the lead is looked at as a cut sequence
}
inline std::string streamNumberOutOfRange() {
    return "data: 1e999\n\ndata: {\"n\":2}\n\n";
}
inline std::string streamTextNumberOutOfRange() {
    return "data: \"1e999\"\n\ndata: {\"n\":2}\n\n";
}
inline std::string streamTooDeep() {
    return "data: " + nested(600) + "\n\ndata: {\"n\":2}\n\n";
}
inline std::string streamTextTooDeep() {
    return "data: \"" + nested(600) + "\"\n\ndata: {\"n\":2}\n\n";
}
inline std::vector<std::string> eventStreamBodies() {
    return {"data: {\"a\":1}\n\ndata: [DONE]\n\n",
            "data: {\"t\":\"\xE4\xBD\xA0\"}\r\n\r\ndata: a\ndata: b\n\n: c\n\n",
            streamBlockEdge(),
            streamLineEndsAfterBadLead(),
            std::string(63, 'a') + "\xF3\xD3",
            streamNumberOutOfRange(),
            streamTextNumberOutOfRange(),
            streamTooDeep(),
            streamTextTooDeep()};
}

// JSON texts of records (the record reader's input).
inline std::string recordDeepOptionValue(int depth = 60000) {
    return "{\"text\":\"t\",\"value\":" + nested(depth) + "}";
}
inline std::vector<std::string> recordTexts() {
    return {"{\"text\":\"t\",\"value\":\"v\",\"score\":2}", "{\"text\":\"t\",\"value\":1e999}",
            recordDeepOptionValue(), "{\"userId\":7,\"type\":100,\"status\":1,\"nickName\":\"\xE5\xBC\xA0\"}",
            "{\"userId\":12.9,\"type\":2,\"status\":1}"};
}

// Rows of training-dataset files: a first byte that picks the format (its value modulo 8 indexes
// this table of format codes), then the row's text.
inline constexpr int kDatasetRowFormats[] = {0, 1, 10, 11, 12, 21, 30, 13};
inline int datasetRowFormat(unsigned char selector) {
    return kDatasetRowFormats[selector % (sizeof kDatasetRowFormats / sizeof kDatasetRowFormats[0])];
}
inline std::vector<std::string> datasetRowTexts() {
    return {
        std::string(1, '\x00') + "{\"content\":\"a\"}",
        std::string(1, '\x01') +
            "{\"text\":\"\\u00e9\\uD83D\\uDE00\xE4\xBD\xA0\",\"x\":[1,-0.5e+3,true,null]}",
        std::string(1, '\x01') + "{\"x\":1e400,\"text\":\"a\"}",
        std::string(1, '\x01') + "{\"x\":" + nested(600) + ",\"text\":\"a\"}",
        std::string(1, '\x02') +
            "{\"messages\":[{\"role\":\"user\",\"content\":\"u\",\"reason\":null},"
            "{\"role\":\"assistant\",\"content\":\"a\"}],\"rows\":{},\"roles\":{\"r\":[{\"word\":\"w\","
            "\"freq\":1}]}}",
        std::string(1, '\x03') +
            "{\"instruction\":\"q\",\"output\":\"a\",\"system\":null,\"history\":[[\"q\",\"a\"]]}",
        std::string(1, '\x04') + "{\"conversations\":[{\"from\":\"human\",\"value\":\"v\"}],\"tools\":null}",
        std::string(1, '\x05') +
            "{\"conversations\":[],\"chosen\":{\"from\":\"gpt\",\"value\":\"c\"},\"rejected\":null}",
        std::string(1, '\x06') +
            "{\"id\":1,\"twinId\":0,\"product\":0,\"merchant\":\"m\",\"code\":\"c\","
            "\"status\":1,\"source\":\"s\",\"input\":\"i\",\"output\":\"o\"}"};
}

// Wearable, chart and text records as the backend sends them.
inline std::vector<std::string> deviceRecordTexts() {
    return {
        "{\"sleepList\":[{\"deviceId\":1,\"recordTime\":1700000000000,\"arraySleepQuality\":\"1,2,7,3\","
        "\"sleepUnitLength\":1}],\"hrvList\":[{\"deviceId\":1,\"recordTime\":0,\"hrv\":1,\"vascularAging\":1,"
        "\"stress\":1,\"highBloodPressure\":1,\"lowBloodPressure\":1,\"heartRate\":1}]}",
        "{\"stat7SleepPage\":{\"page\":{\"current\":1,\"size\":7,\"total\":1},\"result\":[{\"deepSleep\":1,"
        "\"lightSleep\":2,\"rapidEyeMove\":3,\"awake\":4}]}}",
        "{\"id\":1,\"userId\":2,\"name\":\"n\",\"macName\":\"m\",\"macAddress\":\"a\",\"type\":1,"
        "\"status\":0,\"createTime\":1,\"updateTime\":2,\"merchant\":\"m\",\"reportTime\":0,\"batteryLevel\":"
        "80,"
        "\"logs\":\"[\\\"a\\\",1]\"}",
        "{\"xAxis\":{\"type\":\"category\",\"data\":[\"a\"]},\"yAxis\":{\"type\":\"value\"},"
        "\"series\":[{\"data\":[1],\"type\":\"bar\",\"color\":-1}]}",
        "{\"spo2List\":[{\"deviceId\":1,\"recordTime\":-9223372036854775808,\"bloodOxygen\":1},"
        "{\"deviceId\":1,\"recordTime\":9223372036854775807,\"bloodOxygen\":1}]}",
        "{\"id\":1,\"userId\":2,\"datasetId\":3,\"jsonl\":\"{}\",\"type\":30,\"status\":1,\"createTime\":4,"
        "\"updateTime\":5}"};
}

// Hospital, clinical and research records: a patient detail with nested documents and task
// boards, a visit with its profile, a clinical inquiry with agent outputs under the fallback author
// key, a push schedule with its nested subject and rule text, a merchant configuration with its
// provider node without text, and a drawing report with one history missing.
inline std::vector<std::string> researchRecordTexts() {
    return {
        "{\"info\":{\"id\":1,\"empi\":\"E\",\"score\":87,\"recentTime\":1700000000000},\"diagnoses\":[{"
        "\"id\":1,"
        "\"empi\":\"E\",\"age\":3,\"type\":\"入院诊断\",\"datetime\":0}],\"records\":[],\"admissions\":[{"
        "\"id\":2,"
        "\"empi\":\"E\",\"age\":41.9,\"chiefComplaint\":\"\",\"recordTime\":-1,\"taskBoards\":[{\"id\":1,"
        "\"groupId\":2,"
        "\"name\":\"n\",\"empi\":\"E\",\"code\":\"c\",\"serialNumber\":\"s\",\"tableId\":3,\"tableType\":1,"
        "\"type\":1,"
        "\"status\":0,\"sort\":1,\"createTime\":1,\"updateTime\":2}]}],\"discharges\":[],\"advices\":[]}",
        "{\"visitType\":1,\"inhospTime\":\"2024-05-01 "
        "08:30:00\",\"profile\":{\"patIdNo\":\"P\",\"patientName\":\"n\","
        "\"bmi\":22.4,\"birthDate\":\"1990-02-30\",\"bedNo\":\"12A\",\"lastVisitTime\":\"x\"},\"id\":1,"
        "\"recordTime\":\"2024-05-01T08:30:00\",\"orderType\":\"3\"}",
        "{\"id\":7,\"text\":\"t\",\"createTime\":1,\"duration\":60,\"updateTime\":2,\"scope\":1,"
        "\"tableName\":\"clinical_inquiry\",\"author_id\":42,\"schemas\":{\"3\":[{\"schema\":\"SUMMARY\","
        "\"content\":\"A\"},1]}}",
        "{\"taskConfig\":{\"id\":1,\"userId\":1,\"projectId\":1,\"groupId\":1,\"jsonId\":1,\"flowType\":26,"
        "\"nodeId\":1,\"ruleConfig\":\"{\\\"staticTimes\\\":[3600000.5]}\",\"type\":3,\"productLine\":1,"
        "\"status\":1,\"activeStartTime\":0,\"activeEndTime\":1,\"intervalTime\":1,\"planStartDay\":0,"
        "\"planEndDay\":7,\"total\":1,\"startTime\":1,\"endTime\":2,\"pushEnable\":1,\"resetTime\":0,"
        "\"createTime\":1,\"updateTime\":2,\"userSubject\":{\"id\":5,\"name\":\"n\",\"gender\":1,\"age\":35,"
        "\"groupId\":2,\"status\":1,\"baseTime\":1,\"createTime\":2,\"updateTime\":3}},\"pushConfig\":null,"
        "\"phases\":\"1m, 2w,1M,0w,99999999999999999999W\"}",
        "{\"packages\":null,\"maps\":[{\"text\":\"m\",\"nodeId\":2,\"nodeType\":61,\"key\":\"k\","
        "\"packageUrl\":\"u\",\"version\":3.9}],\"providers\":{\"text\":\"\",\"nodeId\":3,\"nodeType\":62,"
        "\"config\":\"\",\"options\":[{\"key\":\"m\",\"value\":[1]}]},\"inpatientDept\":[{\"text\":\"d\","
        "\"nodeId\":4,\"nodeType\":63,\"deptId\":-1}],\"outpatientDept\":[]}",
        "{\"data\":{\"type\":9.5,\"text\":\"\",\"url\":\"u\",\"base64\":\"\",\"mediaType\":\"image/png\"},"
        "\"insight\":null,\"insightHistory\":[\"a\"],\"featureHistory\":[],\"original\":\"o\"}"};
}

// Expert scores: one with fractional integers and a null input, one whose inputs hold a number.
inline std::vector<std::string> scoringRecordTexts() {
    return {"{\"id\":5,\"empi\":\"E\",\"userId\":1,\"jsonId\":2,\"flowType\":26,\"tableId\":3.7,"
            "\"tableType\":12,\"tableProp\":\"chiefComplaint\",\"dimIndex\":-0.5,\"itemIndex\":3,"
            "\"input\":null,\"output\":\"o\",\"score\":2,\"status\":1,\"createTime\":-1,"
            "\"updateTime\":9007199254740993,\"inputs\":[\"a\"]}",
            "{\"id\":5,\"empi\":\"E\",\"userId\":1,\"jsonId\":2,\"flowType\":1,\"tableId\":3,"
            "\"tableType\":1,\"tableProp\":\"p\",\"dimIndex\":0,\"itemIndex\":0,\"score\":1e308,"
            "\"status\":0,\"createTime\":0,\"updateTime\":0,\"inputs\":[\"a\",1]}"};
}

// Workbench replies: a workspace profile in the server form with domains as JSON text, an
// activity with an unknown event type, a tools-JSON detail with numbers as text, a praxis record
// list under "records" with a version fallback, template nodes as a JSON text, and session
// prompts with a list as content.
inline std::vector<std::string> workbenchReplyTexts() {
    return {
        "{\"id\":\"12\",\"type\":\"default_private\",\"domains\":\"[\\\"a\\\",1]\",\"status\":1,"
        "\"language\":0,\"createdAt\":1e300,\"icon\":\"\",\"ext_ws\":\"2\"}",
        "{\"id\":41,\"kivoId\":\"x\",\"eventType\":\"somethingNew\",\"payload\":{\"a\":1},\"createdAt\":-5}",
        "{\"id\":\"9\",\"name\":\"n\",\"status\":2.7,\"authorId\":\"3\",\"minutes\":\"abc\",\"json\":\"{}\","
        "\"updateTime\":1,\"createTime\":2,\"toolsJsonId\":9,\"acceptedAt\":3}",
        "{\"records\":[{\"resourceId\":\"r\",\"name\":\"n\",\"currentVersion\":2,\"payloadJson\":\"x\","
        "\"updatedAt\":\"t\"},7]}",
        "\"[{\\\"id\\\":1,\\\"name\\\":\\\"n\\\",\\\"label\\\":\\\"l\\\",\\\"data\\\":{}}]\"",
        "[{\"role\":\"user\",\"content\":[\"x\"]},{\"role\":\"assistant\",\"content\":\"a\"}]"};
}

// A subject's records: a session whose prompts are not a list of messages, a report whose header
// is not an object, merged task data with a repeated summary and a map key that is not a number,
// the same with good keys, day sections with a record at time 0, and wearable lists with a bad
// sleep code and a time at the end of the range.
inline std::vector<std::string> subjectRecordTexts() {
    return {
        "{\"tableName\":\"user_session\",\"id\":2.5,\"prompts\":\"{\\\"role\\\":1}\",\"message\":\"m\"}",
        "{\"id\":1,\"text\":\"t\",\"createTime\":0,\"jsonId\":1,\"flowType\":7,\"userId\":1,\"img\":null,"
        "\"extend\":\"[\\\"x\\\"]\"}",
        "{\"userTaskList\":[],\"userQuizList\":[{\"id\":1,\"userId\":1,\"createTime\":5}],"
        "\"userSummaryList\":"
        "[{\"userId\":1,\"text\":\"a\",\"createTime\":-1,\"jsonId\":3,\"summary\":\"[{}]\"},{\"userId\":1,"
        "\"text\":\"a\",\"createTime\":0,\"jsonId\":3}],\"questionMaps\":{\"3\":[]},\"dimMaps\":{\"x3\":[]}}",
        "{\"userTaskList\":[],\"userQuizList\":[{\"id\":1,\"userId\":1,\"createTime\":5}],"
        "\"userSummaryList\":"
        "[{\"userId\":1,\"text\":\"a\",\"createTime\":-1,\"jsonId\":3,\"summary\":\"[{}]\"},{\"userId\":1,"
        "\"text\":\"a\",\"createTime\":0,\"jsonId\":3}],\"questionMaps\":{\"3\":[]},\"dimMaps\":{}}",
        "{\"quizList\":[{\"id\":1,\"userId\":1,\"createTime\":0}],\"summaryList\":[],\"reportList\":[{\"id\":"
        "2,"
        "\"text\":\"r\",\"createTime\":1714694400000,\"jsonId\":1,\"flowType\":7,\"userId\":1}]}",
        "{\"heartRateList\":[{\"deviceId\":1,\"recordTime\":1,\"onceHeartValue\":60}],\"sleepList\":[{"
        "\"deviceId\""
        ":1,\"recordTime\":9223372036854775807,\"arraySleepQuality\":\"1,,9\",\"sleepUnitLength\":1},{"
        "\"deviceId\":1,\"recordTime\":1,\"arraySleepQuality\":\"1,2\",\"sleepUnitLength\":1}]}"};
}

// Agent results and process events: a bound result, a schema map with a bad element, a page
// tree, bench updates inside bench updates, and an event stream with a cut line.
inline std::vector<std::string> agentResultTexts() {
    return {
        "{\"eventType\":\"ObjectBoundEvent\",\"schema\":\"PAGE_LAYOUT\",\"data\":{\"response\":{\"sections\":"
        "[{\"components\":[{\"schemaName\":\"ROW\",\"children\":[{\"type\":\"metric\"},{\"schemaName\":"
        "\"DIVIDER\"}]}]}]}}}",
        "{\"2\":[{\"schema\":\"SYMPTOMS\",\"details\":[{\"name\":1}]},{\"schemaName\":\"SUMMARY\"},\"x\"],"
        "\"10\":[]}",
        "{\"schemaName\":\"BENCH_UPDATES\",\"schemas\":[{\"schemaName\":\"BENCH_UPDATES\",\"schemas\":"
        "[{\"schemaName\":\"DATA_INSIGHT\",\"content\":\"c\"}]}]}",
        "{\"eventType\":\"LlmResponseEvent\",\"schema\":\"SYMPTOMS\",\"data\":{\"response\":{}}}\n{"
        "\"eventType\":",
        "{\"schemaName\":\"PAGE\",\"children\":" + nested(600) + "}"};
}

// Chat flows (a cycle, a rootless graph, a bad node key), chat messages and an agent run.
inline std::vector<std::string> chatFlowTexts() {
    const std::string node =
        "{\"id\":1,\"name\":\"n\",\"label\":\"l\",\"data\":{\"nodeType\":334,\"text\":\"g\",\"nodeId\":1}";
    return {"{\"id\":\"f\",\"nodes\":{\"1\":" + node +
                ",\"outputs\":{\"chatNext\":{\"connections\":[{\"node\":1}]}}}}}",
            "{\"id\":\"f\",\"nodes\":{\"1\":" + node +
                ",\"inputs\":{\"chatPre\":{\"connections\":[{\"node\":1}]}}}}}",
            "{\"id\":\"f\",\"nodes\":{\"x\":" + node + "}}}",
            "{\"type\":100,\"author\":{\"id\":1},\"id\":\"m\",\"returnable\":false,\"content\":\"c\"}",
            "{\"type\":7.0,\"author\":{\"id\":1},\"id\":\"m\"}",
            "{\"text\":\"v\",\"nodeId\":3,\"nodeType\":107,\"img\":\"i\"}",
            "{\"author\":{\"id\":1},\"id\":\"r\",\"agentType\":1,\"processes\":[{\"eventType\":"
            "\"LlmRequestEvent\",\"data\":{\"prompt\":\"p\"}},{\"eventType\":\"LlmResponseEvent\","
            "\"schema\":\"SYMPTOMS\",\"data\":{\"response\":\"x\"}},{\"eventType\":\"GoalAchievedEvent\","
            "\"data\":\"g\"}]}"};
}

// Whole files of the box store, the preference store and the stand-in backend.
inline std::string boxFileTooDeep(int depth = 55000) {
    return "{\"k\":" + nested(depth) + "}";
}
inline std::vector<std::string> boxFiles() {
    return {"{\"k\":1,\"list\":[1,2,{\"x\":null}]}", boxFileTooDeep(), "{\"k\":1e999}", "[1]", ""};
}
inline std::vector<std::string> preferencesFiles() {
    return {"{\"a\":true,\"n\":3,\"d\":0.5,\"s\":\"x\",\"l\":[\"p\",\"q\"]}", boxFileTooDeep(),
            "{\"n\":1e999}", "{\"l\":[1,2]}"};
}

// Reply data of the backend clients: raw downloads, JSON texts in "data", lists for the strict and
// the lenient readings.
inline std::vector<std::string> apiReplyTexts() {
    return {R"({"code":200,"data":{"quizList":[],"summaryList":[],"heartList":[{"deviceId":1,"recordTime":2,"onceHeartValue":70}]}})",
            R"({"code":500,"errorMsg":"x"})",
            R"({"securityToken":"s","accessKeySecret":"k","accessKeyId":"i","expiration":"e"})",
            R"({"id":"nav-1","nodes":{},"chatFlowType":26})",
            R"([1,{"id":"5","name":12},null,{"id":3.9,"minutes":"7"}])",
            R"([{"id":1,"userId":2,"deviceId":3,"startTime":4,"endTime":0,"deviceName":"r"}])",
            R"({"page":{"size":36,"total":1,"current":1},"result":[{"id":4001,"userId":2001,"name":"王","groupId":611}]})",
            R"([{"id":611,"userId":1001,"name":"干预组","projectId":61,"showHealthy":null}])",
            R"({"url":"u","text":"","jobId":"j","recordId":1,"resId":1,"resName":"a.png","status":1})",
            R"({"quiz":{"id":1,"jsonId":2},"questionList":[],"dimList":[{}]})",
            "42",
            boxFileTooDeep()};
}

inline std::vector<std::string> standInDataFiles() {
    return {"{\"format\":\"quillondesk-standin\",\"version\":1,\"users\":[]}", boxFileTooDeep(), "{"};
}

// Praxis bundle files: the first byte picks the file's contract (0 = release.csv), the rest is
// the file.
inline std::string praxisCsvSeed(char contract, const std::string& body) {
    std::string seed(1, contract);
    seed.append(body);
    return seed;
}
inline std::vector<std::string> praxisCsvFiles() {
    const std::string release(
        "release_id,schema_version,dataset_version,scope_json,min_client_version,rule_compiler_version,"
        "source_commit,released_at");
    std::string quotedHeader("\xEF\xBB\xBF\"");
    quotedHeader.append(release).append("\"\n\"a,\"\"b\"\"\nc\"x,2\n\n");
    std::vector<std::string> seeds;
    seeds.push_back(praxisCsvSeed('\0', release + "\nr,1,1,{},1,rc,c,2026-01-01T00:00:00Z\n"));
    seeds.push_back(praxisCsvSeed('\0', quotedHeader));
    seeds.push_back(praxisCsvSeed('\3',
                                  "rule_id,rule_type,severity,expression,message,resource_ids_json,"
                                  "evidence_ids_json,rule_version\r\nr,a,b,c,d,[],[],1,extra\n"));
    seeds.push_back(praxisCsvSeed('\6', "binding_id\n\xC3\x28\n"));
    seeds.push_back(praxisCsvSeed('\2', "\xEF\xBB\xBF \n\n"));
    return seeds;
}

// Incoming websocket frames: node, cmd, nodeIP, error, type, length (big-endian), then the body.
inline std::string socketFrame(std::int32_t node, std::int32_t cmd, const std::string& body) {
    std::string frame;
    const auto put = [&frame](std::int32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            frame += char((std::uint32_t(value) >> shift) & 0xFF);
        }
    };
    put(node);
    put(cmd);
    put(0);
    put(0);
    put(1);
    put(std::int32_t(body.size()));
    return frame + body;
}
inline std::vector<std::string> socketFrames() {
    return {socketFrame(8, 1000, "{\"chatId\":42}"),
            socketFrame(8, 161, "{\"chatId\":42,\"data\":[1,2.5,\"\xE4\xB8\x89\"]}"),
            socketFrame(2, 1001, "plain text"),
            socketFrame(8, 161, "{\"chatId\":1e999}"),
            socketFrame(8, 161, nested(600)),
            socketFrame(8, 161, "\xEF\xBB\xBF{}"),
            std::string("\0\0\0\x08\0\0\0\x01\0\0\0\0\0\0\0\x05", 16)};
}

}  // namespace qd::test::fixtures
