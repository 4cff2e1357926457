#include "tessary/core/scenario/scenario_package.h"

#include "framework/core/ordered_map.h"
#include "framework/core/worker.h"
#include "tessary/core/agent/agent_loader.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/file_walker.h"
#include "tessary/core/tool/text_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace qd::tessary {

namespace {

QList<AgenticAgent> loadAgents(const QString& packageDir, QStringList& warnings) {
    const QString directory = QDir(packageDir).filePath(QStringLiteral("agents"));
    if (!QFileInfo(directory).isDir()) {
        return {};
    }
    try {
        QList<AgenticAgent> agents = AgentLoader::loadDirectoryNow(directory);
        std::sort(agents.begin(), agents.end(),
                  [](const AgenticAgent& a, const AgenticAgent& b) { return a.id < b.id; });
        return agents;
    } catch (const std::exception& error) {
        const QString warning =
            QStringLiteral("Failed to load scenario-local agents: ") + QString::fromUtf8(error.what());
        warnings.append(warning);
        qCWarning(lcTessary).noquote() << warning;
        return {};
    }
}

QList<SkillInfo> loadSkills(const QString& packageDir, QStringList& warnings) {
    const QString directory = QDir(packageDir).filePath(QStringLiteral("skills"));
    if (!QFileInfo(directory).isDir()) {
        return {};
    }
    framework::OrderedMap<QString, SkillInfo> byName;
    try {
        FileWalker::walk(directory, FileWalker::Links::skip, [&](const QString& path) {
            if (QFileInfo(path).fileName() != u"SKILL.md") {
                return true;
            }
            try {
                QString error;
                const std::optional<QString> text =
                    text_file::readUtf8(path, ScenarioPackageResolver::kMaxSkillFileBytes, &error);
                if (!text) {
                    throw framework::IoError(error, path);
                }
                if (!SkillInfo::isValidSkillFile(*text)) {
                    warnings.append(QStringLiteral("Invalid scenario-local skill file: ") + path);
                    return true;
                }
                SkillInfo skill = SkillInfo::fromMarkdown(path, *text);
                if (byName.contains(skill.name)) {
                    warnings.append(
                        QStringLiteral("Duplicate scenario-local skill \"%1\" at %2; using the later file")
                            .arg(skill.name, path));
                    byName.remove(skill.name);
                }
                const QString name = skill.name;
                byName.insert(name, std::move(skill));
            } catch (const std::exception& error) {
                warnings.append(QStringLiteral("Failed to load scenario-local skill ") + path +
                                QStringLiteral(": ") + QString::fromUtf8(error.what()));
            }
            return true;
        });
    } catch (const std::exception& error) {
        const QString warning =
            QStringLiteral("Failed to scan scenario-local skills: ") + QString::fromUtf8(error.what());
        warnings.append(warning);
        qCWarning(lcTessary).noquote() << warning;
    }
    QList<SkillInfo> skills = byName.values();
    std::sort(skills.begin(), skills.end(),
              [](const SkillInfo& a, const SkillInfo& b) { return a.name < b.name; });
    return skills;
}

}  // namespace

QStringList ScenarioPackage::localSkillIds() const {
    QStringList ids;
    for (const SkillInfo& skill : localSkills) {
        ids.append(skill.name);
    }
    return ids;
}

QStringList ScenarioPackage::localAgentIds() const {
    QStringList ids;
    for (const AgenticAgent& agent : localAgents) {
        ids.append(agent.id);
    }
    return ids;
}

QCoro::Task<ScenarioPackage> ScenarioPackageResolver::load(AgenticScenario scenario) {
    return framework::runInWorker<ScenarioPackage>(
        [scenario = std::move(scenario)] { return loadNow(scenario); });
}

ScenarioPackage ScenarioPackageResolver::loadNow(const AgenticScenario& scenario) {
    ScenarioPackage package;
    const QString directory = scenario.directory();
    if (scenario.location.trimmed().isEmpty() || directory.trimmed().isEmpty() ||
        scenario.location.contains(u"://") || !QFileInfo(directory).isDir()) {
        return package;
    }
    package.localAgents = loadAgents(directory, package.warnings);
    package.localSkills = loadSkills(directory, package.warnings);
    return package;
}

}  // namespace qd::tessary
