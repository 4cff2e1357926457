#pragma once

#include <QDateTime>
#include <QString>

namespace qd::tessary {

enum class ArtifactType { code, document, data, image, other };
enum class ArtifactStatus { created, modified, deleted };

// A file an agent produced or changed in one sandbox, with its line counts against the previous
// version.
struct Artifact {
    QString id;
    QString sessionId;
    QString name;
    QString path;
    ArtifactType type = ArtifactType::other;
    ArtifactStatus status = ArtifactStatus::created;
    int additions = 0;
    int deletions = 0;
    QDateTime updatedAt;

    bool operator==(const Artifact&) const = default;
};

// Something that happened to an artefact.
struct ArtifactEvent {
    QString artifactId;
    ArtifactStatus status = ArtifactStatus::created;
    QDateTime at;

    bool operator==(const ArtifactEvent&) const = default;
};

// Totals over a session's artefacts.
struct ArtifactSummary {
    int total = 0;
    int additions = 0;
    int deletions = 0;

    bool operator==(const ArtifactSummary&) const = default;
};

}  // namespace qd::tessary
