// A model's answer under a JSON output contract: extracted (the first byte chooses strict mode),
// validated against a schema that uses every keyword the validator knows, and read as an output
// envelope whose JSON form is written again. Nothing may throw.

#include "fuzz/fuzz_support.h"
#include "tessary/core/output/output_envelope_parser.h"
#include "tessary/core/output/structured_output_parser.h"
#include "tessary/core/output/structured_output_validator.h"

#include <string_view>

using namespace qd::tessary;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const Json schema = Json::parse(R"({"type": "object", "required": ["blocks"],
        "properties": {"blocks": {"type": "array", "items": {"type": "object", "properties":
            {"type": {"enum": ["markdown", "table", {"k": [1]}]}, "editable": {"type": "boolean"}}}},
            "structuredData": {"type": "object", "additionalProperties": false, "properties":
                {"score": {"type": "integer"}, "flag": {"const": {"a": [1, 2.0]}}}}}})");
    const bool strict = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const StructuredOutputParseResult parsed =
        StructuredOutputParser::parse(QString::fromUtf8(text.data(), qsizetype(text.size())), strict);
    if (parsed.parsedSuccessfully != parsed.errors.isEmpty()) {
        qd::fuzz::fail("success and errors disagree");
    }
    if (!parsed.parsedData) {
        return 0;
    }
    (void)StructuredOutputValidator::validate(*parsed.parsedData, schema);
    (void)StructuredOutputValidator::validate(*parsed.parsedData, *parsed.parsedData);
    const OutputEnvelopeParseResult envelope = OutputEnvelopeParser::parse(*parsed.parsedData);
    if (envelope.envelope) {
        (void)envelope.envelope->toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return 0;
}
