#include "tessary/core/output/structured_output_parser.h"

#include "framework/core/json_parse.h"

#include <array>

namespace qd::tessary {

namespace {

constexpr std::array kStrategies = {StructuredOutputParseStrategy::direct,
                                    StructuredOutputParseStrategy::fencedBlock,
                                    StructuredOutputParseStrategy::braceSlice};

bool isRegexSpace(QChar c) {
    return c.isSpace();
}

// The body of the first fenced block: "```", an optional "json" in any case, blanks, then
// everything up to the next "```". None when there is no closed fence.
std::optional<QStringView> fencedCandidate(QStringView t) {
    const QLatin1StringView fence("```");
    const qsizetype open = t.indexOf(fence);
    if (open < 0) {
        return std::nullopt;
    }
    qsizetype start = open + 3;
    if (t.mid(start, 4).compare(QLatin1StringView("json"), Qt::CaseInsensitive) == 0) {
        start += 4;
    }
    while (start < t.size() && isRegexSpace(t[start])) {
        ++start;
    }
    const qsizetype close = t.indexOf(fence, start);
    if (close < 0) {
        return std::nullopt;
    }
    return t.mid(start, close - start).trimmed();
}

std::optional<QStringView> braceCandidate(QStringView t) {
    const qsizetype first = t.indexOf(u'{');
    const qsizetype last = t.lastIndexOf(u'}');
    if (first < 0 || last < first) {
        return std::nullopt;
    }
    return t.mid(first, last - first + 1).trimmed();
}

std::optional<QStringView> candidateFor(StructuredOutputParseStrategy strategy, QStringView t) {
    switch (strategy) {
        case StructuredOutputParseStrategy::direct:
            return t;
        case StructuredOutputParseStrategy::fencedBlock:
            return fencedCandidate(t);
        case StructuredOutputParseStrategy::braceSlice:
            return braceCandidate(t);
    }
    return std::nullopt;
}

}  // namespace

QString structuredOutputParseStrategyName(StructuredOutputParseStrategy strategy) {
    switch (strategy) {
        case StructuredOutputParseStrategy::direct:
            return QStringLiteral("direct");
        case StructuredOutputParseStrategy::fencedBlock:
            return QStringLiteral("fencedBlock");
        case StructuredOutputParseStrategy::braceSlice:
            return QStringLiteral("braceSlice");
    }
    return {};
}

StructuredOutputParseResult StructuredOutputParser::parse(const QString& text, bool strict) {
    StructuredOutputParseResult result;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        result.errors.append(QStringLiteral("Model returned an empty response."));
        return result;
    }
    if (trimmed.size() > kMaxAnswerLength) {
        result.normalizedText = trimmed;
        result.warnings.append(QStringLiteral("The answer is longer than %1 characters; it was not decoded.")
                                   .arg(kMaxAnswerLength));
        result.errors.append(QStringLiteral("Model output is not valid JSON."));
        return result;
    }
    QStringList warnings;
    for (const StructuredOutputParseStrategy strategy : kStrategies) {
        const std::optional<QStringView> candidate = candidateFor(strategy, trimmed);
        if (!candidate || candidate->trimmed().isEmpty()) {
            continue;
        }
        framework::JsonParseFailure failure;
        Json decoded = framework::parseJson(QByteArrayView(candidate->toUtf8()), &failure);
        if (decoded.is_discarded()) {
            warnings.append(QStringLiteral("Failed parsing with %1: %2")
                                .arg(structuredOutputParseStrategyName(strategy), failure.describe()));
            continue;
        }
        const bool direct = strategy == StructuredOutputParseStrategy::direct;
        result.parsedData = std::move(decoded);
        result.normalizedText = direct ? trimmed : candidate->toString();
        result.strategy = strategy;
        if (strict && !direct) {
            result.errors.append(
                QStringLiteral("Strict JSON output required, but the model added non-JSON wrapper text."));
            return result;
        }
        if (!direct) {
            warnings.append(QStringLiteral("Recovered JSON using %1 extraction.")
                                .arg(structuredOutputParseStrategyName(strategy)));
        }
        result.parsedSuccessfully = true;
        result.warnings = std::move(warnings);
        return result;
    }
    result.normalizedText = trimmed;
    result.warnings = std::move(warnings);
    result.errors.append(QStringLiteral("Model output is not valid JSON."));
    return result;
}

}  // namespace qd::tessary
