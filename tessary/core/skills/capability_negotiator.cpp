#include "tessary/core/skills/capability_negotiator.h"

#include "tessary/core/logging.h"
#include "tessary/core/registry/resource_registry.h"
#include "tessary/core/skills/activation_context.h"

#include <algorithm>

namespace qd::tessary {

using models::Resource;
using ResourcePtr = std::shared_ptr<const Resource>;

namespace {

QString listText(const QStringList& items) {
    return u'[' + items.join(QStringLiteral(", ")) + u']';
}

}  // namespace

QList<ResourcePtr> NegotiationResult::providerResources() const {
    QList<ResourcePtr> out;
    QSet<QString> seen;
    for (const auto& [capability, resource] : resolved) {
        const QString key = resource->urn().toString();
        if (!seen.contains(key)) {
            seen.insert(key);
            out.append(resource);
        }
    }
    return out;
}

QString NegotiationResult::toString() const {
    return QStringLiteral("NegotiationResult(resolved: %1, unresolved: %2)")
        .arg(resolved.size())
        .arg(listText(unresolved));
}

CapabilityNegotiator::CapabilityNegotiator(std::shared_ptr<ResourceRegistry> registry)
    : registry_(std::move(registry)) {}

int CapabilityNegotiator::originRank(models::ResourceOriginKind kind) {
    switch (kind) {
        case models::ResourceOriginKind::builtin:
            return 0;
        case models::ResourceOriginKind::harness:
            return 1;
        case models::ResourceOriginKind::market:
            return 2;
        case models::ResourceOriginKind::local:
            return 3;
        case models::ResourceOriginKind::aiGenerated:
            return 4;
    }
    return 5;
}

NegotiationResult CapabilityNegotiator::negotiate(const QStringList& capabilities,
                                                  const std::optional<models::ResourceUrn>& requester) const {
    NegotiationResult result;
    for (const QString& capability : capabilities) {
        QList<ResourcePtr> candidates = registry_->providingCapability(capability);
        if (candidates.isEmpty()) {
            result.unresolved.append(capability);
            QString line = "CapabilityNegotiator: capability \"" + capability + "\" not satisfied";
            if (requester) {
                line += " (requester: " + requester->toString() + u')';
            }
            qCWarning(lcTessary).noquote() << line;
            continue;
        }
        if (candidates.size() > 1) {
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](const ResourcePtr& a, const ResourcePtr& b) {
                                 const int byVersion = a->urn().version().compareTo(b->urn().version());
                                 if (byVersion != 0) {
                                     return byVersion > 0;
                                 }
                                 return originRank(a->origin().kind) < originRank(b->origin().kind);
                             });
        }
        result.resolved.insert(capability, candidates.front());
        qCDebug(lcTessary).noquote() << "CapabilityNegotiator: " + capability + " → " +
                                            candidates.front()->urn().toString();
    }
    return result;
}

SkillActivationManager::SkillActivationManager(std::shared_ptr<ResourceRegistry> registry,
                                               std::shared_ptr<CapabilityNegotiator> negotiator)
    : registry_(std::move(registry)), negotiator_(std::move(negotiator)) {}

std::shared_ptr<ActivationContext> SkillActivationManager::activateSkill(
    const Resource& skill, const std::shared_ptr<ActivationContext>& parent) const {
    const std::shared_ptr<ActivationContext> context =
        parent ? parent->createChild()
               : ActivationContext::create(QStringLiteral("skill:") + skill.urn().toString());
    const QStringList& requires_ = skill.manifest().requires_;
    if (!requires_.isEmpty()) {
        const NegotiationResult negotiated = negotiator_->negotiate(requires_, skill.urn());
        if (!negotiated.unresolved.isEmpty()) {
            qCWarning(lcTessary).noquote()
                << "SkillActivationManager: skill \"" + skill.urn().name() +
                       "\" has unsatisfied requirements: " + listText(negotiated.unresolved);
        }
        context->activateAll(negotiated.providerResources());
    }
    for (const models::ResourceUrn& exposed : skill.manifest().exposes) {
        const ResourcePtr* found = registry_->resources().find(exposed.toString());
        if (!found || !(*found)->enabled()) {
            qCDebug(lcTessary).noquote()
                << "SkillActivationManager: exposed resource " + exposed.name() + " not found or disabled";
            continue;
        }
        context->activate(*found);
        qCDebug(lcTessary).noquote() << "SkillActivationManager: exposed resource " + (*found)->urn().name() +
                                            " via skill " + skill.urn().name();
    }
    qCInfo(lcTessary).noquote() << QStringLiteral(
                                       "SkillActivationManager: activated skill %1 (context resources: %2)")
                                       .arg(skill.urn().name())
                                       .arg(context->resourceCount());
    return context;
}

KbContextProvider::KbContextProvider(std::shared_ptr<CapabilityNegotiator> negotiator, qsizetype limit)
    : negotiator_(std::move(negotiator)), limit_(limit) {}

QString KbContextProvider::truncateKbText(const QString& kbId, const QString& text, qsizetype limit) {
    const qsizetype length = text.size();
    if (length <= limit) {
        return text;
    }
    qCWarning(lcTessary).noquote() << QStringLiteral("KbContextProvider: KB \"%1\" truncated (%2 > %3 bytes)")
                                          .arg(kbId)
                                          .arg(length)
                                          .arg(limit);
    QString kept = text.left(limit);
    const qsizetype lastBreak = kept.lastIndexOf(u'\n');
    qsizetype omitted = length - limit;
    if (lastBreak >= 1) {
        kept = kept.left(lastBreak);
        omitted = length - lastBreak;
    }
    return kept + QStringLiteral("\n\n[kb truncated: %1 bytes omitted]").arg(omitted);
}

QCoro::Task<QString> KbContextProvider::buildKbContext(QStringList requirements) const {
    QStringList selected;
    for (const QString& requirement : requirements) {
        if (requirement.startsWith(QLatin1String("capability.kb.")) ||
            requirement.startsWith(QLatin1String("kb."))) {
            selected.append(requirement.startsWith(QLatin1String("capability."))
                                ? requirement.mid(int(sizeof("capability.") - 1))
                                : requirement);
        }
    }
    if (selected.isEmpty()) {
        co_return QString();
    }
    const NegotiationResult negotiated = negotiator_->negotiate(selected);
    if (!negotiated.unresolved.isEmpty()) {
        qCWarning(lcTessary).noquote()
            << "KbContextProvider: unresolved KB capabilities: " + listText(negotiated.unresolved);
    }
    QList<std::shared_ptr<const models::KbResource>> kbs;
    for (const ResourcePtr& resource : negotiated.providerResources()) {
        if (auto kb = std::dynamic_pointer_cast<const models::KbResource>(resource)) {
            kbs.append(std::move(kb));
        }
    }
    if (kbs.isEmpty()) {
        co_return QString();
    }
    const qsizetype limit = limit_;
    QString block = QStringLiteral("<knowledge_base>\n");
    for (const auto& kb : kbs) {
        const QString full = co_await kb->fullText();
        const QString text = truncateKbText(kb->kbId(), full, limit).trimmed();
        if (text.isEmpty()) {
            continue;
        }
        block += QStringLiteral("<kb id=\"%1\" type=\"%2\">\n")
                     .arg(kb->kbId(), models::kbContentTypeName(kb->contentType()));
        block += text + QStringLiteral("\n</kb>\n");
    }
    block += QStringLiteral("</knowledge_base>");
    qCDebug(lcTessary).noquote() << QStringLiteral("KbContextProvider: injected %1 KB(s)").arg(kbs.size());
    co_return block;
}

}  // namespace qd::tessary
