#pragma once

#include "tessary/services/harness_artifact_verifier.h"
#include "tessary/services/harness_install_state.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qd::framework {
class KeyedAsyncLock;
}

namespace qd::tessary {

// A manifest item seen as an install candidate.
struct HarnessPackageCandidate {
    QString id;
    QString version;  // empty when the item has none
    QString sha256;   // empty when the item has none
    QString packageUrl;
};

enum class HarnessPackageDecisionKind {
    install,
    skipInstalled,
    invalidCandidate,
    downgradeBlocked,
    digestConflict
};

struct HarnessPackageDecision {
    HarnessPackageDecisionKind kind = HarnessPackageDecisionKind::install;
    QString reason;  // "not_installed", "upgrade", "installed", "downgrade_blocked", "digest_conflict", a
                     // validation text
    bool operator==(const HarnessPackageDecision&) const = default;
};

// The client's platform and capabilities, and what they allow.
namespace harness_client {
inline constexpr auto kPlatform = "desktop";
QStringList capabilities();  // "local_fs", "shell", "python"
// "platform_mismatch", "capability_mismatch" or none (eligible).
std::optional<QString> mismatchReason(const QStringList& allowedPlatforms,
                                      const QStringList& requiredCapabilities);
}  // namespace harness_client

// The install decision of one harness package against its record, the version grammar and order,
// and the per-package lock. Pure apart from the lock.
class HarnessPackageInstallCoordinator {
public:
    static HarnessPackageDecision decide(const HarnessPackageCandidate& candidate,
                                         const std::optional<HarnessInstalledPackageRecord>& installed);
    // "missing_package_id", "unparseable_version", "invalid_sha256", "invalid_package_url" or none.
    static std::optional<QString> candidateValidationError(const HarnessPackageCandidate& candidate);

    // "v"? digits ("." digits)* ("-" pre-release)? ("+" build)?, each number within 64 bits.
    static bool isVersion(const QString& text);
    // -1, 0 or 1; none when either is no version. Numbers compare part by part (missing parts are
    // 0); a release is above its pre-releases; pre-releases by semantic-version precedence
    // (dot-separated identifiers, numeric ones as numbers and below alphanumeric ones, a longer
    // list above its prefix), so rc.10 is above rc.9. Build metadata is ignored.
    static std::optional<int> compareVersions(const QString& a, const QString& b);

    // merchant + "|" + language ("-" for KBs) + "|" + kind + "|" + id.
    static QString scopeKey(HarnessPackageKind kind, const QString& languageCode, const QString& merchant,
                            const QString& packageId);
    // The process-wide lock of package scopes: installs of one scope run one at a time in call order.
    static framework::KeyedAsyncLock& scopeLock();
};

}  // namespace qd::tessary
