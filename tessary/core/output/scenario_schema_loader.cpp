#include "tessary/core/output/scenario_schema_loader.h"

#include "framework/core/json_parse.h"
#include "tessary/core/output/output_json_text.h"
#include "tessary/core/output/output_schema_registry.h"
#include "tessary/core/tool/path_boundary.h"
#include "tessary/core/tool/text_file.h"

#include <QDir>
#include <QFileInfo>

namespace qd::tessary {

namespace {

OutputSchemaResolution unavailable(const QString& id, const QString& message) {
    return OutputSchemaResolution{std::nullopt, OutputSchemaSource::unavailable, id, message};
}

// The file the id names inside the package folder, or none when it would lie outside.
std::optional<QString> confinedCandidate(const QString& baseDirectory, const QString& id) {
    if (baseDirectory.trimmed().isEmpty() || QDir::isAbsolutePath(id)) {
        return std::nullopt;
    }
    try {
        return PathBoundary(QStringList{baseDirectory}).confine(id, baseDirectory);
    } catch (const PathEscapeError&) {
        return std::nullopt;
    }
}

}  // namespace

QString outputSchemaSourceName(OutputSchemaSource source) {
    switch (source) {
        case OutputSchemaSource::none:
            return QStringLiteral("none");
        case OutputSchemaSource::inline_:
            return QStringLiteral("inline");
        case OutputSchemaSource::registry:
            return QStringLiteral("registry");
        case OutputSchemaSource::file:
            return QStringLiteral("file");
        case OutputSchemaSource::unavailable:
            return QStringLiteral("unavailable");
    }
    return {};
}

QCoro::Task<OutputSchemaResolution> ScenarioSchemaLoader::resolve(std::optional<Json> inlineSchema,
                                                                  std::optional<QString> baseDirectory,
                                                                  std::optional<QString> schemaId) {
    co_return resolveNow(inlineSchema, baseDirectory, schemaId);
}

OutputSchemaResolution ScenarioSchemaLoader::resolveNow(const std::optional<Json>& inlineSchema,
                                                        const std::optional<QString>& baseDirectory,
                                                        const std::optional<QString>& schemaId) {
    const std::optional<QString> id = schemaId ? std::optional<QString>(schemaId->trimmed()) : std::nullopt;
    if (inlineSchema && inlineSchema->is_object() && !inlineSchema->empty()) {
        return OutputSchemaResolution{*inlineSchema, OutputSchemaSource::inline_, id, std::nullopt};
    }
    if (!id || id->isEmpty()) {
        return {};
    }
    if (std::optional<Json> known = registry_.lookup(*id)) {
        return OutputSchemaResolution{std::move(*known), OutputSchemaSource::registry, id, std::nullopt};
    }

    const QString base = baseDirectory.value_or(QString());
    const bool hasBase = !base.trimmed().isEmpty();
    const QString candidate = (QDir::isAbsolutePath(*id) || !hasBase) ? *id : QDir(base).filePath(*id);
    const std::optional<QString> confined = confinedCandidate(base, *id);
    if (confined && QFileInfo(*confined).isFile()) {
        QString readError;
        const std::optional<QString> text = text_file::readUtf8(*confined, kMaxSchemaFileBytes, &readError);
        if (!text) {
            return unavailable(
                *id, QStringLiteral("Schema file could not be read: %1 (%2)").arg(candidate, readError));
        }
        framework::JsonParseFailure failure;
        Json decoded = framework::parseJson(QByteArrayView(text->toUtf8()), &failure);
        if (decoded.is_discarded()) {
            return unavailable(
                *id,
                QStringLiteral("Schema file is not valid JSON: %1 (%2)").arg(candidate, failure.describe()));
        }
        if (!decoded.is_object()) {
            return unavailable(*id,
                               QStringLiteral("Schema file must contain a JSON object: %1").arg(candidate));
        }
        registry_.registerSchema(*id, decoded);
        return OutputSchemaResolution{std::move(decoded), OutputSchemaSource::file, id, std::nullopt};
    }
    if (hasBase) {
        if (std::optional<OutputSchemaResolution> found = fromSchemasFolder(base, *id)) {
            return std::move(*found);
        }
    }
    return unavailable(
        *id, QStringLiteral("Schema not found for \"%1\" (checked registry, %2, and schemas/ directory)")
                 .arg(*id, candidate));
}

std::optional<OutputSchemaResolution> ScenarioSchemaLoader::fromSchemasFolder(const QString& baseDirectory,
                                                                              const QString& id) {
    const QString root = PathBoundary::canonicalPath(QDir(baseDirectory).absolutePath());
    const QString folder = PathBoundary::canonicalPath(QDir(root).filePath(QStringLiteral("schemas")));
    if (!PathBoundary::isInside(folder, root) || !QFileInfo(folder).isDir()) {
        return std::nullopt;
    }
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (!entry.fileName().endsWith(QLatin1String(".json"))) {
            continue;
        }
        const QString path = PathBoundary::canonicalPath(entry.absoluteFilePath());
        if (!PathBoundary::isInside(path, root) || !QFileInfo(path).isFile()) {
            continue;
        }
        QString readError;
        const std::optional<QString> text = text_file::readUtf8(path, kMaxSchemaFileBytes, &readError);
        if (!text) {
            continue;
        }
        Json decoded = framework::parseJson(QByteArrayView(text->toUtf8()));
        if (!decoded.is_object() || outputMemberText(decoded, "$id") != id) {
            continue;
        }
        registry_.registerSchema(id, decoded);
        return OutputSchemaResolution{std::move(decoded), OutputSchemaSource::file, id, std::nullopt};
    }
    return std::nullopt;
}

}  // namespace qd::tessary
