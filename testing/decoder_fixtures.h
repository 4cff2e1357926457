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
