#include "tessary/core/praxis/builder/praxis_artifact_writer.h"

#include "framework/core/canonical_json.h"
#include "framework/storage/atomic_file.h"
#include "tessary/core/praxis/builder/praxis_database_compiler.h"
#include "tessary/core/praxis/praxis_database.h"
#include "tessary/core/praxis/praxis_source_bundle.h"
#include "tessary/core/praxis/praxis_values.h"
#include "tessary/core/praxis/praxis_worker.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>

namespace qd::tessary {

using framework::Json;

namespace {

constexpr int kBuilderVersion = 1;

QString profileName(PraxisBuildProfile) {
    return QStringLiteral("development");
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

QString databaseDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw framework::IoError(QStringLiteral("Cannot read the Praxis database: ") + file.errorString(),
                                 path);
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) {
        throw framework::IoError(QStringLiteral("Cannot read the Praxis database: ") + file.errorString(),
                                 path);
    }
    return QStringLiteral("sha256:") + QString::fromLatin1(hash.result().toHex());
}

// Moves the finished directory into place. Never replaces what appeared at the target meanwhile
// (plain rename would silently replace an empty directory).
void publish(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    int rc = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the no-replace flag: the same check, a moment apart.
        if (QFileInfo::exists(to)) {
            errno = EEXIST;
        } else {
            rc = std::rename(source.constData(), target.constData());
        }
    }
    if (rc != 0) {
        const int error = errno;
        throw framework::IoError(QStringLiteral("Cannot publish the Praxis release: %1")
                                     .arg(QString::fromLocal8Bit(std::strerror(error))),
                                 to);
    }
}

}  // namespace

QString PraxisArtifactException::toString() const {
    return QStringLiteral("PraxisArtifactException: ") + message();
}

Json PraxisBuildManifest::toJson() const {
    Json json = Json::object();
    json["releaseId"] = utf8(releaseId);
    json["baseReleaseId"] = baseReleaseId ? Json(utf8(*baseReleaseId)) : Json(nullptr);
    json["schemaVersion"] = schemaVersion;
    json["datasetVersion"] = datasetVersion;
    json["ruleCompilerVersion"] = utf8(ruleCompilerVersion);
    json["resourceCount"] = resourceCount;
    json["relationCount"] = relationCount;
    json["ruleCount"] = ruleCount;
    json["evidenceDocumentCount"] = evidenceDocumentCount;
    json["evidenceSectionCount"] = evidenceSectionCount;
    json["databaseSha256"] = utf8(databaseSha256);
    json["sourceCommit"] = utf8(sourceCommit);
    json["releasedAt"] = utf8(releasedAt);
    json["minClientVersion"] = utf8(minClientVersion);
    json["profile"] = utf8(profileName(profile));
    return json;
}

void PraxisArtifactWriter::writeJson(const QString& path, const Json& value) {
    QByteArray text = framework::canonicalJson(value, framework::KeyOrder::SortedUtf16);
    text.append('\n');
    framework::writeFileAtomically(path, text);
}

PraxisBuildResult PraxisArtifactWriter::buildNow(const PraxisSourceBundle& bundle,
                                                 const QString& outputDirectory) const {
    const PraxisValidationReport report = PraxisSourceValidator::validate(bundle);
    if (report.hasErrors()) {
        throw PraxisArtifactException(QStringLiteral("Praxis source did not pass development validation"));
    }
    const QString target = QDir::cleanPath(QFileInfo(outputDirectory).absoluteFilePath());
    if (QFileInfo(target).isDir()) {
        throw PraxisArtifactException(QStringLiteral("Output already exists: ") + target);
    }
    const QFileInfo targetInfo(target);
    const QString parent = targetInfo.absolutePath();
    if (!QDir().mkpath(parent)) {
        throw framework::IoError(QStringLiteral("Cannot create the parent folder of the Praxis release"),
                                 parent);
    }
    const quint32 random = QRandomGenerator::system()->bounded(quint32(2147483647));
    const QString temporary = parent + QStringLiteral("/.") + targetInfo.fileName() +
                              QStringLiteral(".tmp-") + QString::number(random, 16);
    if (!QDir().mkdir(temporary)) {
        throw framework::IoError(QStringLiteral("Cannot create the temporary build folder"), temporary);
    }

    const auto step = [this](PraxisBuildStep current) {
        if (beforeStep_) {
            beforeStep_(current);
        }
    };
    try {
        const QString databasePath = temporary + QStringLiteral("/praxis.db");
        step(PraxisBuildStep::compile);
        const PraxisCompileResult compiled =
            PraxisDatabaseCompiler::compileNow(bundle, databasePath, &report);

        step(PraxisBuildStep::digest);
        const QString digest = databaseDigest(databasePath);

        step(PraxisBuildStep::manifest);
        const PraxisSourceRow& release = bundle.releaseRow();
        PraxisBuildManifest manifest;
        manifest.releaseId = release.value(QStringLiteral("release_id"));
        const QString base = release.value(QStringLiteral("base_release_id"));
        if (!base.isEmpty()) {
            manifest.baseReleaseId = base;
        }
        manifest.schemaVersion =
            parsePraxisInteger(release.value(QStringLiteral("schema_version"))).value_or(0);
        manifest.datasetVersion =
            parsePraxisInteger(release.value(QStringLiteral("dataset_version"))).value_or(0);
        manifest.ruleCompilerVersion = release.value(QStringLiteral("rule_compiler_version"));
        manifest.resourceCount = compiled.resourceCount;
        manifest.relationCount = compiled.relationCount;
        manifest.ruleCount = compiled.ruleCount;
        manifest.evidenceDocumentCount = compiled.evidenceDocumentCount;
        manifest.evidenceSectionCount = compiled.evidenceSectionCount;
        manifest.databaseSha256 = digest;
        manifest.sourceCommit = release.value(QStringLiteral("source_commit"));
        manifest.releasedAt = release.value(QStringLiteral("released_at"));
        manifest.minClientVersion = release.value(QStringLiteral("min_client_version"));
        writeJson(temporary + QStringLiteral("/manifest.json"), manifest.toJson());

        step(PraxisBuildStep::checksum);
        framework::writeFileAtomically(temporary + QStringLiteral("/praxis.db.sha256"),
                                       (digest + QStringLiteral("  praxis.db\n")).toUtf8());

        step(PraxisBuildStep::report);
        writeJson(temporary + QStringLiteral("/validation-report.json"), report.toJson());

        step(PraxisBuildStep::buildInfo);
        Json info = Json::object();
        info["builderVersion"] = kBuilderVersion;
        info["sqliteVersion"] = std::string(sqlite3_libversion());
        info["profile"] = utf8(profileName(manifest.profile));
        info["qtVersion"] = std::string(qVersion());
        writeJson(temporary + QStringLiteral("/build-info.json"), info);

        step(PraxisBuildStep::verify);
        {
            PraxisDatabase database = PraxisDatabase::openNow(databasePath);
            try {
                database.verifySnapshotNow(manifest.releaseId);
            } catch (...) {
                database.dispose();
                throw;
            }
            database.dispose();
        }

        step(PraxisBuildStep::publish);
        publish(temporary, target);
        return {target + QStringLiteral("/praxis.db"), manifest, report};
    } catch (...) {
        QDir(temporary).removeRecursively();
        throw;
    }
}

QCoro::Task<PraxisBuildResult> PraxisArtifactWriter::build(PraxisSourceBundle bundle,
                                                           QString outputDirectory) const {
    // The worker gets its own copy of the hook: the writer may be gone before it finishes.
    return runInWorker<PraxisBuildResult>([hook = beforeStep_, bundle = std::move(bundle), outputDirectory] {
        return PraxisArtifactWriter(hook).buildNow(bundle, outputDirectory);
    });
}

}  // namespace qd::tessary
