#include "tessary/core/praxis/praxis_source_bundle.h"

#include "tessary/core/praxis/praxis_csv.h"
#include "tessary/core/praxis/praxis_worker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qd::tessary {

namespace {

PraxisCsvContract contract(const char* fileName, const char* required, const char* optional = "") {
    const auto split = [](const char* names) {
        return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    return {QString::fromLatin1(fileName), split(required), split(optional)};
}

QByteArray readCapped(const QString& path, const QString& fileName) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw framework::IoError(QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()),
                                 path);
    }
    QByteArray bytes;
    constexpr qint64 kChunk = 1 << 20;
    for (;;) {
        const QByteArray piece = file.read(kChunk);
        if (piece.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                throw framework::IoError(
                    QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()), path);
            }
            return bytes;
        }
        if (bytes.size() + piece.size() > PraxisSourceBundle::kMaxFileBytes) {
            throw PraxisSourceFormatException(
                fileName,
                QStringLiteral("File is larger than %1 bytes").arg(PraxisSourceBundle::kMaxFileBytes));
        }
        if (bytes.isEmpty()) {
            bytes.reserve(qsizetype(qMin(file.size(), PraxisSourceBundle::kMaxFileBytes)));
        }
        bytes.append(piece);
    }
}

}  // namespace

QStringList PraxisCsvContract::headers() const {
    QStringList names = requiredHeaders;
    for (const QString& name : optionalHeaders) {
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    return names;
}

const QList<PraxisCsvContract>& praxisSourceContracts() {
    static const QList<PraxisCsvContract> contracts = {
        contract("release.csv",
                 "release_id schema_version dataset_version scope_json min_client_version "
                 "rule_compiler_version source_commit released_at",
                 "base_release_id"),
        contract("resources.csv",
                 "resource_id resource_type resource_subtype name aliases_json tags_json scope_json "
                 "payload_json evidence_json summary indications resource_version lifecycle_status "
                 "review_status updated_at"),
        contract("relations.csv",
                 "relation_id source_resource_id target_resource_id relation_type sort_order is_required "
                 "condition_json"),
        contract("rules.csv",
                 "rule_id rule_type severity expression message resource_ids_json evidence_ids_json "
                 "rule_version"),
        contract("evidence_documents.csv",
                 "evidence_id resource_id resource_version evidence_type title authors_json organization "
                 "journal doi pmid publication_year edition recommendation_grade evidence_level "
                 "license_status extraction_status source_url file_checksum keywords_json abstract version"),
        contract("evidence_sections.csv",
                 "section_id evidence_id section_key heading content text_hash page_start page_end "
                 "paragraph_start paragraph_end evidence_level recommendation_grade version"),
        contract("bindings.csv",
                 "binding_id resource_id resource_version target_system target_type target_key_json "
                 "adapter_version binding_status"),
    };
    return contracts;
}

PraxisSourceFormatException::PraxisSourceFormatException(const QString& file, const QString& message)
    : Error(message), file_(file) {}

QString PraxisSourceFormatException::toString() const {
    return QStringLiteral("PraxisSourceFormatException(%1): %2").arg(file_, message());
}

PraxisCsvHeader::PraxisCsvHeader(QStringList columnNames) : names(std::move(columnNames)) {
    positions.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        positions.insert(names[i], i);  // a repeated name keeps its last position; the reader refuses those
    }
}

PraxisSourceRow::PraxisSourceRow(QString file, int rowNumber, std::shared_ptr<const PraxisCsvHeader> header,
                                 QStringList cells)
    : file_(std::move(file)), rowNumber_(rowNumber), header_(std::move(header)), cells_(std::move(cells)) {}

QString PraxisSourceRow::value(const QString& column) const {
    if (!header_) {
        return QString();
    }
    const qsizetype index = header_->positions.value(column, -1);
    return index < 0 || index >= cells_.size() ? QString() : cells_.at(index);
}

QMap<QString, QString> PraxisSourceRow::values() const {
    QMap<QString, QString> map;
    if (header_) {
        for (qsizetype i = 0; i < header_->names.size(); ++i) {
            map.insert(header_->names.at(i), i < cells_.size() ? cells_.at(i) : QString());
        }
    }
    return map;
}

PraxisSourceBundle PraxisSourceBundle::loadNow(const QString& directoryPath) {
    const QFileInfo directory(directoryPath);
    if (!directory.isDir()) {
        throw PraxisSourceFormatException(directoryPath, QStringLiteral("Source directory not found"));
    }
    const QString root = QDir::cleanPath(directory.canonicalFilePath());
    const QString rootPrefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');

    PraxisSourceBundle bundle;
    QList<PraxisSourceRow>* const targets[] = {
        &bundle.releaseRows,          &bundle.resourceRows,        &bundle.relationRows, &bundle.ruleRows,
        &bundle.evidenceDocumentRows, &bundle.evidenceSectionRows, &bundle.bindingRows,
    };
    const QList<PraxisCsvContract>& contracts = praxisSourceContracts();
    for (qsizetype i = 0; i < contracts.size(); ++i) {
        const PraxisCsvContract& contract = contracts[i];
        const QFileInfo info(root + QLatin1Char('/') + contract.fileName);
        // QFileInfo follows symbolic links: a link counts when its target is an existing file.
        if (!info.isFile()) {
            throw PraxisSourceFormatException(contract.fileName, QStringLiteral("Required file not found"));
        }
        const QString resolved = QDir::cleanPath(info.canonicalFilePath());
        if (resolved.isEmpty() || !resolved.startsWith(rootPrefix)) {
            throw PraxisSourceFormatException(contract.fileName,
                                              QStringLiteral("File escapes source directory"));
        }
        // Read through the checked, resolved path rather than the link.
        *targets[i] = readPraxisCsv(contract, readCapped(resolved, contract.fileName));
    }
    if (bundle.releaseRows.size() != 1) {
        throw PraxisSourceFormatException(QStringLiteral("release.csv"),
                                          QStringLiteral("Expected exactly one release row"));
    }
    return bundle;
}

QCoro::Task<PraxisSourceBundle> PraxisSourceBundle::load(QString directoryPath) {
    return runInWorker<PraxisSourceBundle>([directoryPath] { return loadNow(directoryPath); });
}

}  // namespace qd::tessary
