#pragma once

#include <QString>

#include <optional>

namespace qd::tessary {

enum class HarnessPackageKind { plugin, skill, scenario, kb };
QString harnessPackageKindName(HarnessPackageKind kind);

// The verdict on an installed package; its member name is the failure reason of a sync result.
enum class HarnessArtifactIntegrity {
    valid,
    invalidState,         // the id (or a KB version) is not one safe path segment
    outsideExpectedRoot,  // the recorded path is not the expected folder
    missingDirectory,
    missingEntryFile,
    identityMismatch,
};
QString harnessArtifactIntegrityName(HarnessArtifactIntegrity integrity);

// Whether an installed harness package is where its record says, with the expected identity:
// the folder `<root>/<id>` (KBs `<root>/<id>/<version>`), compared after making both absolute and
// normalised; then per kind: a plug-in's plugin.json names the id (and the version when given), a
// skill folder holds SKILL.md, a scenario's SCENARIO.md reads as that id (and version), a KB folder
// holds a regular file at any depth (links not followed). Never raises: file and parse errors are
// verdicts. Blocking file work; each check reads at most one small document.
class HarnessInstalledArtifactVerifier {
public:
    static HarnessArtifactIntegrity verify(const QString& root, const QString& packageId,
                                           HarnessPackageKind kind, const std::optional<QString>& installPath,
                                           const std::optional<QString>& version);
};

}  // namespace qd::tessary
