#pragma once

#include "framework/core/errors.h"
#include "tessary/core/praxis/praxis_source_validator.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::tessary {

class PraxisSourceBundle;

// What a compilation wrote: the row counts of five of the bundle files (bindings are not counted).
struct PraxisCompileResult {
    int resourceCount = 0;
    int relationCount = 0;
    int ruleCount = 0;
    int evidenceDocumentCount = 0;
    int evidenceSectionCount = 0;
    friend bool operator==(const PraxisCompileResult&, const PraxisCompileResult&) = default;
};

// The bundle did not pass validation; nothing was built. The message is "Praxis source
// validation failed: " + the report's compact JSON.
class PraxisSourceValidationError : public framework::Error {
public:
    explicit PraxisSourceValidationError(PraxisValidationReport report);
    const PraxisValidationReport& report() const noexcept { return report_; }

private:
    PraxisValidationReport report_;
};

// Turns a loaded, valid source bundle into a new "praxis.db": every row in identifier order with
// canonical JSON cells, all in one IMMEDIATE transaction, then the meta values, PRAGMA optimize
// and a snapshot verification. Never overwrites a file and leaves none behind on failure.
class PraxisDatabaseCompiler {
public:
    // Runs on a worker thread with a connection of its own. Fails with
    // PraxisSourceValidationError, framework::IoError ("Refusing to overwrite Praxis database",
    // an existing file at the path), framework::SqliteError (a constraint such as two sections
    // with one section_id) or PraxisDatabaseIntegrityException.
    static QCoro::Task<PraxisCompileResult> compile(PraxisSourceBundle bundle, QString databasePath);
    // The same on the calling thread; `report` is the bundle's validation when already made.
    static PraxisCompileResult compileNow(const PraxisSourceBundle& bundle, const QString& databasePath,
                                          const PraxisValidationReport* report = nullptr);
};

}  // namespace qd::tessary
