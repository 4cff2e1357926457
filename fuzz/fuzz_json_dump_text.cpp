// The direct dump and read-back held against the library: any text reads back as parseJson reads
// it (unless it repeats a key within an object, which dump() never writes), into nothing or into
// a value of another shape; and every value parseJson gives is written exactly as dump() writes
// it and read back from that text unchanged.

#include "framework/core/json_dump_text.h"
#include "framework/core/json_parse.h"
#include "fuzz/fuzz_support.h"
#include "testing/json_identical.h"

#include <string>
#include <string_view>

using namespace qd::framework;
using qd::test::hasRepeatedKey;
using qd::test::identicalJson;

namespace {

void checkReadBack(std::string_view text, const Json& expected) {
    const Json fresh = readDumpedJson(text);
    if (!expected.is_discarded() && hasRepeatedKey(fresh)) {
        return;
    }
    if (!identicalJson(fresh, expected)) {
        qd::fuzz::fail("readDumpedJson differs from parseJson");
    }
    Json reused = Json{{"a", Json::array({1, "two", Json::object()})}, {"b", "text"}};
    readDumpedJsonInto(text, reused);
    if (!identicalJson(reused, expected)) {
        qd::fuzz::fail("readDumpedJsonInto differs from parseJson");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Json parsed = parseJson(text);
    checkReadBack(text, parsed);
    if (parsed.is_discarded()) {
        return 0;
    }
    std::string written;
    appendDumpText(parsed, written);
    if (written != parsed.dump()) {
        qd::fuzz::fail("appendDumpText differs from dump");
    }
    checkReadBack(written, parseJson(written));
    return 0;
}
