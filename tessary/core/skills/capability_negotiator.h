#pragma once

#include "framework/core/ordered_map.h"
#include "models/resource/resource.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::tessary {

class ActivationContext;
class ResourceRegistry;

// Capabilities with their chosen providers (in negotiation order) and those without one (in
// request order, repeats kept).
struct NegotiationResult {
    framework::OrderedMap<QString, std::shared_ptr<const models::Resource>> resolved;
    QStringList unresolved;

    // The distinct providers, in order of first occurrence.
    QList<std::shared_ptr<const models::Resource>> providerResources() const;
    // "NegotiationResult(resolved: 1, unresolved: [a, b])".
    QString toString() const;
};

// Picks one provider per capability from the registry: the highest version, then the most trusted
// origin (built-in, harness, market, local, AI-generated).
class CapabilityNegotiator {
public:
    explicit CapabilityNegotiator(std::shared_ptr<ResourceRegistry> registry);

    NegotiationResult negotiate(const QStringList& capabilities,
                                const std::optional<models::ResourceUrn>& requester = std::nullopt) const;
    const std::shared_ptr<ResourceRegistry>& registry() const { return registry_; }

    // Rank of an origin kind in the tie-break: lower wins.
    static int originRank(models::ResourceOriginKind kind);

private:
    std::shared_ptr<ResourceRegistry> registry_;
};

// Opens an activation context for a skill below a parent (the session's root), with the providers
// of its requirements and the resources it exposes.
class SkillActivationManager {
public:
    SkillActivationManager(std::shared_ptr<ResourceRegistry> registry,
                           std::shared_ptr<CapabilityNegotiator> negotiator);

    std::shared_ptr<ActivationContext> activateSkill(const models::Resource& skill,
                                                     const std::shared_ptr<ActivationContext>& parent) const;

private:
    std::shared_ptr<ResourceRegistry> registry_;
    std::shared_ptr<CapabilityNegotiator> negotiator_;
};

// The "<knowledge_base>" block of a skill's knowledge-base requirements: each chosen knowledge
// base's text, cut at `limit` characters (at the last line feed within it).
class KbContextProvider {
public:
    static constexpr qsizetype kDefaultLimit = 16384;

    explicit KbContextProvider(std::shared_ptr<CapabilityNegotiator> negotiator,
                               qsizetype limit = kDefaultLimit);

    QCoro::Task<QString> buildKbContext(QStringList requirements) const;
    // One knowledge base's text within the limit, with the "[kb truncated: N bytes omitted]" note.
    static QString truncateKbText(const QString& kbId, const QString& text, qsizetype limit);

private:
    std::shared_ptr<CapabilityNegotiator> negotiator_;
    qsizetype limit_;
};

}  // namespace qd::tessary
