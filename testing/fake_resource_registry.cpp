#include "testing/fake_resource_registry.h"

namespace qd::test {

QList<const FakeResourceRegistry::Bucket*> FakeResourceRegistry::buckets(
    const tessary::ActiveResourceQuery& query) const {
    queries.append(query);
    QList<const Bucket*> found;
    const auto system = systemBuckets.constFind(query.language.value_or(currentLanguage));
    if (system != systemBuckets.constEnd()) {
        found.append(&*system);
    }
    found.append(&account);
    std::optional<QString> kivo = query.kivoId;
    if (!kivo && query.includeActiveKivo) {
        kivo = activeKivo;
    }
    if (kivo) {
        const auto bucket = kivoBuckets.constFind(*kivo);
        if (bucket != kivoBuckets.constEnd()) {
            found.append(&*bucket);
        }
    }
    return found;
}

QList<tessary::AgenticAgent> FakeResourceRegistry::activeAgents(
    const tessary::ActiveResourceQuery& query) const {
    QList<tessary::AgenticAgent> agents;
    for (const Bucket* bucket : buckets(query)) {
        agents += bucket->agents;
    }
    return agents + pluginAgents;
}

QList<tessary::SkillInfo> FakeResourceRegistry::activeSkills(
    const tessary::ActiveResourceQuery& query) const {
    QList<tessary::SkillInfo> skills;
    for (const Bucket* bucket : buckets(query)) {
        skills += bucket->skills;
    }
    return skills;
}

}  // namespace qd::test
