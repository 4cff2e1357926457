#include "tessary/stores/artifact_store.h"

namespace qd::tessary {

namespace {

template <class Keep>
QList<Artifact> keepIf(const QList<Artifact>& artifacts, Keep keep) {
    QList<Artifact> kept;
    for (const Artifact& artifact : artifacts) {
        if (keep(artifact)) {
            kept.append(artifact);
        }
    }
    return kept;
}

}  // namespace

QList<Artifact> ArtifactStore::filteredArtifacts() const {
    const std::optional<ArtifactType> type = filterType_.get();
    const QString query = searchQuery_.get();
    return keepIf(artifacts_.get(), [&](const Artifact& a) {
        return (!type || a.type == *type) &&
               (query.isEmpty() || a.name.contains(query, Qt::CaseInsensitive) ||
                a.path.contains(query, Qt::CaseInsensitive));
    });
}

QMap<ArtifactType, QList<Artifact>> ArtifactStore::artifactsByType() const {
    QMap<ArtifactType, QList<Artifact>> byType;
    for (const Artifact& artifact : artifacts_.get()) {
        byType[artifact.type].append(artifact);
    }
    return byType;
}

QList<Artifact> ArtifactStore::codeArtifacts() const {
    return keepIf(artifacts_.get(), [](const Artifact& a) { return a.type == ArtifactType::code; });
}

QList<Artifact> ArtifactStore::documentArtifacts() const {
    return keepIf(artifacts_.get(), [](const Artifact& a) { return a.type == ArtifactType::document; });
}

QList<Artifact> ArtifactStore::modifiedArtifacts() const {
    return keepIf(artifacts_.get(), [](const Artifact& a) { return a.status == ArtifactStatus::modified; });
}

QList<Artifact> ArtifactStore::createdArtifacts() const {
    return keepIf(artifacts_.get(), [](const Artifact& a) { return a.status == ArtifactStatus::created; });
}

int ArtifactStore::totalAdditions() const {
    int total = 0;
    for (const Artifact& artifact : artifacts_.get()) {
        total += artifact.additions;
    }
    return total;
}

int ArtifactStore::totalDeletions() const {
    int total = 0;
    for (const Artifact& artifact : artifacts_.get()) {
        total += artifact.deletions;
    }
    return total;
}

}  // namespace qd::tessary
