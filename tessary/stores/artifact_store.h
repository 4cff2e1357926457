#pragma once

#include "framework/core/observable.h"
#include "tessary/core/artifact/models/artifact.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <optional>

namespace qd::tessary {

// The artefacts an agent produced in one sandbox, with a selection, a filter and running line
// totals. Nothing fills it yet: it stands ready for a producer. UI thread only.
class ArtifactStore : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const framework::Observable<std::optional<QString>>& currentSessionId() const {
        return currentSessionId_;
    }
    const framework::Observable<QList<Artifact>>& artifacts() const { return artifacts_; }
    const framework::Observable<std::optional<Artifact>>& selectedArtifact() const {
        return selectedArtifact_;
    }
    const framework::Observable<std::optional<ArtifactSummary>>& summary() const { return summary_; }
    const framework::Observable<bool>& isLoading() const { return isLoading_; }
    const framework::Observable<std::optional<QString>>& errorMessage() const { return errorMessage_; }
    const framework::Observable<std::optional<ArtifactType>>& filterType() const { return filterType_; }
    const framework::Observable<QString>& searchQuery() const { return searchQuery_; }
    const framework::Observable<QList<ArtifactEvent>>& recentEvents() const { return recentEvents_; }

    // Of the filter's type (all without one) whose name or path holds the query, ignoring case.
    QList<Artifact> filteredArtifacts() const;
    QMap<ArtifactType, QList<Artifact>> artifactsByType() const;
    QList<Artifact> codeArtifacts() const;
    QList<Artifact> documentArtifacts() const;
    QList<Artifact> modifiedArtifacts() const;
    QList<Artifact> createdArtifacts() const;
    int totalAdditions() const;
    int totalDeletions() const;
    bool hasChanges() const { return totalAdditions() >= 1 || totalDeletions() >= 1; }
    int artifactCount() const { return int(artifacts_.get().size()); }

private:
    framework::Observable<std::optional<QString>> currentSessionId_;
    framework::Observable<QList<Artifact>> artifacts_;
    framework::Observable<std::optional<Artifact>> selectedArtifact_;
    framework::Observable<std::optional<ArtifactSummary>> summary_;
    framework::Observable<bool> isLoading_{false};
    framework::Observable<std::optional<QString>> errorMessage_;
    framework::Observable<std::optional<ArtifactType>> filterType_;
    framework::Observable<QString> searchQuery_;
    framework::Observable<QList<ArtifactEvent>> recentEvents_;
};

}  // namespace qd::tessary
