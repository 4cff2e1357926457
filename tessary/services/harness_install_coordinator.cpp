#include "tessary/services/harness_install_coordinator.h"

#include "framework/core/keyed_async_lock.h"
#include "models/resource/sem_ver.h"

#include <QUrl>

namespace qd::tessary {

namespace {

struct ParsedVersion {
    QList<qint64> parts;
    std::optional<QString> preRelease;
};

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isIdentifierChar(QChar c) {
    return isDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'.' || c == u'-';
}

// "v"? digits ("." digits)* ("-" [0-9A-Za-z.-]+)? ("+" [0-9A-Za-z.-]+)?, read by hand: versions
// are compared for every manifest item.
std::optional<ParsedVersion> tryParse(const QString& text) {
    const QStringView v = QStringView(text).trimmed();
    qsizetype i = v.startsWith(u'v') ? 1 : 0;
    ParsedVersion parsed;
    while (true) {
        const qsizetype start = i;
        while (i < v.size() && isDigit(v[i])) {
            ++i;
        }
        if (i == start) {
            return std::nullopt;
        }
        bool ok = false;
        const qint64 value = v.mid(start, i - start).toLongLong(&ok);
        if (!ok) {
            return std::nullopt;
        }
        parsed.parts.append(value);
        if (i < v.size() && v[i] == u'.') {
            ++i;
            continue;
        }
        break;
    }
    const auto identifiers = [&](qsizetype from) {
        qsizetype end = from;
        while (end < v.size() && isIdentifierChar(v[end])) {
            ++end;
        }
        return end;
    };
    if (i < v.size() && v[i] == u'-') {
        const qsizetype end = identifiers(i + 1);
        if (end == i + 1) {
            return std::nullopt;
        }
        parsed.preRelease = v.mid(i + 1, end - i - 1).toString();
        i = end;
    }
    if (i < v.size() && v[i] == u'+') {
        const qsizetype end = identifiers(i + 1);
        if (end == i + 1) {
            return std::nullopt;
        }
        i = end;
    }
    if (i != v.size()) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

QStringList harness_client::capabilities() {
    return {QStringLiteral("local_fs"), QStringLiteral("shell"), QStringLiteral("python")};
}

std::optional<QString> harness_client::mismatchReason(const QStringList& allowedPlatforms,
                                                      const QStringList& requiredCapabilities) {
    if (!allowedPlatforms.isEmpty() && !allowedPlatforms.contains(QLatin1String(kPlatform))) {
        return QStringLiteral("platform_mismatch");
    }
    const QStringList ours = capabilities();
    for (const QString& capability : requiredCapabilities) {
        if (!ours.contains(capability)) {
            return QStringLiteral("capability_mismatch");
        }
    }
    return std::nullopt;
}

bool HarnessPackageInstallCoordinator::isVersion(const QString& text) {
    return tryParse(text).has_value();
}

std::optional<int> HarnessPackageInstallCoordinator::compareVersions(const QString& a, const QString& b) {
    const std::optional<ParsedVersion> left = tryParse(a);
    const std::optional<ParsedVersion> right = tryParse(b);
    if (!left || !right) {
        return std::nullopt;
    }
    const qsizetype length = std::max(left->parts.size(), right->parts.size());
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 x = i < left->parts.size() ? left->parts[i] : 0;
        const qint64 y = i < right->parts.size() ? right->parts[i] : 0;
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    if (left->preRelease == right->preRelease) {
        return 0;
    }
    if (!left->preRelease) {
        return 1;
    }
    if (!right->preRelease) {
        return -1;
    }
    // Pre-releases by semantic-version precedence, as resource versions order.
    const int order =
        models::SemVer(0, 0, 0, left->preRelease).compareTo(models::SemVer(0, 0, 0, right->preRelease));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::optional<QString> HarnessPackageInstallCoordinator::candidateValidationError(
    const HarnessPackageCandidate& candidate) {
    if (candidate.id.trimmed().isEmpty()) {
        return QStringLiteral("missing_package_id");
    }
    if (!tryParse(candidate.version)) {
        return QStringLiteral("unparseable_version");
    }
    const auto isHex = [](QChar c) {
        return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    if (candidate.sha256.size() != 64 ||
        !std::all_of(candidate.sha256.begin(), candidate.sha256.end(), isHex)) {
        return QStringLiteral("invalid_sha256");
    }
    const QUrl url(candidate.packageUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return QStringLiteral("invalid_package_url");
    }
    return std::nullopt;
}

HarnessPackageDecision HarnessPackageInstallCoordinator::decide(
    const HarnessPackageCandidate& candidate, const std::optional<HarnessInstalledPackageRecord>& installed) {
    using Kind = HarnessPackageDecisionKind;
    if (const auto error = candidateValidationError(candidate)) {
        return {Kind::invalidCandidate, *error};
    }
    if (!installed || installed->version.value_or(QString()).trimmed().isEmpty()) {
        return {Kind::install, QStringLiteral("not_installed")};
    }
    const std::optional<int> order = compareVersions(candidate.version, *installed->version);
    if (!order) {
        return {Kind::invalidCandidate, QStringLiteral("unparseable_version")};
    }
    if (*order < 0) {
        return {Kind::downgradeBlocked, QStringLiteral("downgrade_blocked")};
    }
    if (*order > 0) {
        return {Kind::install, QStringLiteral("upgrade")};
    }
    const QString ours = candidate.sha256.trimmed().toLower();
    const QString theirs = installed->sha256.value_or(QString()).trimmed().toLower();
    return ours == theirs ? HarnessPackageDecision{Kind::skipInstalled, QStringLiteral("installed")}
                          : HarnessPackageDecision{Kind::digestConflict, QStringLiteral("digest_conflict")};
}

QString HarnessPackageInstallCoordinator::scopeKey(HarnessPackageKind kind, const QString& languageCode,
                                                   const QString& merchant, const QString& packageId) {
    const QString language = kind == HarnessPackageKind::kb ? QStringLiteral("-") : languageCode;
    return merchant + u'|' + language + u'|' + harnessPackageKindName(kind) + u'|' + packageId;
}

framework::KeyedAsyncLock& HarnessPackageInstallCoordinator::scopeLock() {
    static framework::KeyedAsyncLock lock;
    return lock;
}

}  // namespace qd::tessary
