#pragma once

#include "framework/core/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

using framework::Json;

// The extraction strategies, in the order they are tried.
enum class StructuredOutputParseStrategy { direct, fencedBlock, braceSlice };

QString structuredOutputParseStrategyName(StructuredOutputParseStrategy strategy);

struct StructuredOutputParseResult {
    bool parsedSuccessfully = false;
    // Kept also when strict mode refuses a wrapped answer.
    std::optional<Json> parsedData;
    // The text that was decoded, or the trimmed answer when nothing decoded.
    QString normalizedText;
    std::optional<StructuredOutputParseStrategy> strategy;
    QStringList warnings;
    QStringList errors;
};

// Recovers the JSON value of a model answer: the whole answer, else the first fenced block, else
// the stretch from the first "{" to the last "}". In strict mode only the whole answer counts.
// Never throws; answers nested too deeply or larger than the cap count as not JSON.
class StructuredOutputParser {
public:
    // Answers past this many UTF-16 units are not decoded at all.
    static constexpr qsizetype kMaxAnswerLength = 16 * 1024 * 1024;

    static StructuredOutputParseResult parse(const QString& text, bool strict);
};

}  // namespace qd::tessary
