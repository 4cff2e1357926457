#pragma once

#include "tessary/core/output/output_envelope.h"

#include <QStringList>

#include <optional>

namespace qd::tessary {

struct OutputEnvelopeParseResult {
    bool envelopeParsedSuccessfully = false;
    // Present also when blocks had errors.
    std::optional<OutputEnvelope> envelope;
    // An older document-shaped result, passed through as it is.
    std::optional<Json> legacyDocument;
    QStringList errors;
    QStringList blockParseWarnings;
};

// Reads a decoded answer as an envelope and checks every block. Never throws: each defect is an
// error or warning text of the result.
class OutputEnvelopeParser {
public:
    // Takes the value by value: callers that are done with it move it in (answers can be large).
    static OutputEnvelopeParseResult parse(Json value);
};

}  // namespace qd::tessary
