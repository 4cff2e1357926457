#pragma once

#include "framework/core/errors.h"
#include "framework/core/json.h"
#include "tessary/core/praxis/praxis_source_validator.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qd::tessary {

class PraxisSourceBundle;

enum class PraxisBuildProfile { development };

// The release a build describes; field names are its JSON keys.
struct PraxisBuildManifest {
    QString releaseId;
    std::optional<QString> baseReleaseId;
    qint64 schemaVersion = 0;
    qint64 datasetVersion = 0;
    QString ruleCompilerVersion;
    int resourceCount = 0;
    int relationCount = 0;
    int ruleCount = 0;
    int evidenceDocumentCount = 0;
    int evidenceSectionCount = 0;
    QString databaseSha256;
    QString sourceCommit;
    QString releasedAt;
    QString minClientVersion;
    PraxisBuildProfile profile = PraxisBuildProfile::development;

    // Every key, "baseReleaseId" null when absent, "profile" the profile's name.
    framework::Json toJson() const;
};

struct PraxisBuildResult {
    // Absolute path of "praxis.db" inside the published release directory.
    QString databasePath;
    PraxisBuildManifest manifest;
    PraxisValidationReport report;
};

class PraxisArtifactException : public framework::Error {
public:
    using Error::Error;
    // "PraxisArtifactException: <message>".
    QString toString() const;
};

// The steps of a build after the temporary directory exists, in order.
enum class PraxisBuildStep { compile, digest, manifest, checksum, report, buildInfo, verify, publish };

// Builds a release directory ("praxis.db", "praxis.db.sha256", "manifest.json",
// "validation-report.json", "build-info.json") from a bundle: validates, compiles into a hidden
// sibling ".<name>.tmp-<hex>", writes the canonical JSON files, reopens and verifies the database
// and publishes the directory with one rename. A failure removes the temporary directory; the
// target exists only complete.
class PraxisArtifactWriter {
public:
    // Called before each step; what it throws fails the build there (tests use it).
    using StepHook = std::function<void(PraxisBuildStep)>;

    explicit PraxisArtifactWriter(StepHook beforeStep = {}) : beforeStep_(std::move(beforeStep)) {}

    // Runs on a worker thread. Fails with PraxisArtifactException (validation errors, an
    // existing target), or passes on the compiler's, the verification's or the file system's
    // failure.
    QCoro::Task<PraxisBuildResult> build(PraxisSourceBundle bundle, QString outputDirectory) const;
    PraxisBuildResult buildNow(const PraxisSourceBundle& bundle, const QString& outputDirectory) const;

    // Writes `value` as canonical JSON (keys by UTF-16 code unit) and "\n", flushed to disk.
    static void writeJson(const QString& path, const framework::Json& value);

private:
    StepHook beforeStep_;
};

}  // namespace qd::tessary
