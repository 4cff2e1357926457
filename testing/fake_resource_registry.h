#pragma once

#include "tessary/core/scenario/scenario_resource_source.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace qd::test {

// A resource registry with the bucket order of the real one: the system bucket of the language
// (the current language when none is asked), the account bucket, the named or active assistant
// workspace's bucket, then plug-in agents. Records every query it answers.
class FakeResourceRegistry : public tessary::ScenarioResourceSource {
public:
    struct Bucket {
        QList<tessary::AgenticAgent> agents;
        QList<tessary::SkillInfo> skills;
    };

    QString currentLanguage = QStringLiteral("zh");
    std::optional<QString> activeKivo;
    QHash<QString, Bucket> systemBuckets;  // by language
    Bucket account;
    QHash<QString, Bucket> kivoBuckets;  // by workspace id
    QList<tessary::AgenticAgent> pluginAgents;
    QList<tessary::AgenticScenario> scenarios;

    mutable QList<tessary::ActiveResourceQuery> queries;

    QList<tessary::AgenticAgent> activeAgents(const tessary::ActiveResourceQuery& query) const override;
    QList<tessary::SkillInfo> activeSkills(const tessary::ActiveResourceQuery& query) const override;
    QList<tessary::AgenticScenario> activeScenarios() const override { return scenarios; }
    std::optional<QString> language() const override { return currentLanguage; }
    std::optional<QString> activeKivoId() const override { return activeKivo; }

private:
    QList<const Bucket*> buckets(const tessary::ActiveResourceQuery& query) const;
};

}  // namespace qd::test
