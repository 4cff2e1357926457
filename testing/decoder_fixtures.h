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

// Chat flows (a cycle, a rootless graph, a bad node key) and chat messages.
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
            "{\"text\":\"v\",\"nodeId\":3,\"nodeType\":107,\"img\":\"i\"}"};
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
