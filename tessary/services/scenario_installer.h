#pragma once

#include "framework/core/errors.h"
#include "tessary/core/scenario/models/agentic_scenario.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::tessary {

// "ScenarioInstallerException: <message>[ (at <path>)]".
class ScenarioInstallerException : public framework::Error {
public:
    explicit ScenarioInstallerException(QString message, std::optional<QString> path = std::nullopt);
    const QString& message() const { return message_; }
    const std::optional<QString>& path() const { return path_; }

private:
    QString message_;
    std::optional<QString> path_;
};

struct ScenarioInstallationResult {
    bool success = false;
    QList<AgenticScenario> scenarios;  // as read back from the staged copies
    std::optional<QString> message;

    static ScenarioInstallationResult succeeded(QList<AgenticScenario> scenarios);
    static ScenarioInstallationResult failure(QString message);
};

// Installs scenario packages (a ZIP archive or a folder) into a target folder, each scenario in a
// sub-folder named by its id. Every package folder is copied (links skipped) into a staging folder
// and read back; only when all of them are staged are the installed folders replaced, the previous
// ones going through a backup folder that is restored on any failure. A package yielding one
// scenario id twice is refused. With an expectation, the staged package must hold exactly that
// scenario id at that version and nothing else, or the installed folders stay as they were.
class ScenarioInstaller {
public:
    struct Expected {
        QString scenarioId;
        QString version;
    };

    explicit ScenarioInstaller(QString targetDirectory, std::optional<Expected> expected = std::nullopt);

    // Never raises. With an expected SHA-256 the archive must hash to it before extraction.
    QCoro::Task<ScenarioInstallationResult> installFromZip(
        QString zipPath, std::optional<QString> expectedSha256 = std::nullopt);
    // Raises only when the source cannot be searched or the target cannot be created.
    QCoro::Task<ScenarioInstallationResult> installFromDirectory(QString directoryPath);

    const QString& targetDirectory() const { return targetDirectory_; }

    // The outermost folders below `root` holding a SCENARIO.md or scenario.json (any case), links
    // not followed, shortest path first.
    static QStringList findScenarioDirectories(const QString& root);

private:
    QString targetDirectory_;
    std::optional<Expected> expected_;
};

}  // namespace qd::tessary
