#pragma once

#include "framework/core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::tessary {

class PraxisSourceBundle;

enum class PraxisDiagnosticSeverity { error, warning };

// Severity vocabulary of praxis rules.
enum class PraxisSeverity { critical, high, moderate, low, info, unknown };

struct PraxisSeverityWire {
    // Exact, case-sensitive, untrimmed; anything else (the empty text included) gives unknown.
    static PraxisSeverity fromWireValue(const QString& text);
};

// One finding of the validator.
struct PraxisDiagnostic {
    PraxisDiagnosticSeverity severity = PraxisDiagnosticSeverity::error;
    QString code;
    QString file;
    std::optional<int> row;
    std::optional<QString> column;
    std::optional<QString> entityId;
    QString message;

    // "severity", "code", "file", then "row", "column" and "entityId" when present, "message".
    framework::Json toJson() const;
    friend bool operator==(const PraxisDiagnostic&, const PraxisDiagnostic&) = default;
};

// The validator's findings in the order they were made.
class PraxisValidationReport {
public:
    PraxisValidationReport() = default;
    explicit PraxisValidationReport(QList<PraxisDiagnostic> diagnostics)
        : diagnostics_(std::move(diagnostics)) {}

    const QList<PraxisDiagnostic>& diagnostics() const noexcept { return diagnostics_; }
    // True when at least one finding is an error; warnings alone leave the report valid.
    bool hasErrors() const;
    // {"valid": !hasErrors(), "diagnostics": [...]}.
    framework::Json toJson() const;

private:
    QList<PraxisDiagnostic> diagnostics_;
};

// Judges the values of a loaded bundle: identifiers, references between files, enumerations,
// integers, times, JSON cells, resource payloads and text hashes. Reads nothing, changes nothing,
// never fails because of a value.
class PraxisSourceValidator {
public:
    static PraxisValidationReport validate(const PraxisSourceBundle& bundle);
};

}  // namespace qd::tessary
