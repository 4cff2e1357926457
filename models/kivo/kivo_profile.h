#pragma once

#include "framework/core/json.h"
#include "models/kivo/kivo_config.h"
#include "models/kivo/res_icons.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::models {

enum class KivoType { defaultPrivate, custom };
// "default_private" or "custom".
QString kivoTypeText(KivoType type);

// The short configuration shown with a profile.
struct KivoConfigSummary {
    std::optional<QString> preferredModel;
    bool autoMemory = true;
    PrivacyLevel privacyLevel = PrivacyLevel::standard;

    // The shared default: no model, automatic memory, standard privacy.
    static const KivoConfigSummary& defaults();
    // "preferred_model" (text or null), "auto_memory" (1 or 0), "privacy_level".
    framework::Json toJson() const;
    friend bool operator==(const KivoConfigSummary&, const KivoConfigSummary&) = default;
};

// One assistant workspace of an account.
struct KivoProfile {
    qint64 id = 0;  // 0 until saved on the server
    QString userId;
    QString name;
    KivoType type = KivoType::custom;
    QString dir;  // folder under the account's kivos folder
    ResIcons icon = ResIcons::smartToy;
    std::optional<QString> description;
    QList<QString> domains;
    int product = 0;
    QString merchant;
    int language = 1;
    int color = 1;
    int extWs = 0;
    QDateTime createdAt;
    QDateTime lastActiveAt;
    bool isActive = true;
    int version = 1;
    KivoConfigSummary config;

    // The account's default private workspace: named after the configured assistant, folder
    // "default", both times the clock's current local time. `language` below 1 falls back to the
    // application's current language index, then to 1.
    static KivoProfile defaultKivo(const QString& userId, int product, const QString& merchant, int language,
                                   const framework::Clock& clock);

    struct Changes {
        std::optional<QString> name = std::nullopt;
        std::optional<ResIcons> icon = std::nullopt;
        std::optional<QString> description = std::nullopt;  // cannot clear a description
        std::optional<int> product = std::nullopt;
        std::optional<int> language = std::nullopt;
        std::optional<QDateTime> lastActiveAt = std::nullopt;
        std::optional<KivoConfigSummary> config = std::nullopt;
    };
    KivoProfile copyWith(const Changes& changes) const;

    // "KivoProfile(id: 3, name: ..., type: custom, dir: ..., color: 1, extWs: 0)".
    QString toString() const;
    friend bool operator==(const KivoProfile&, const KivoProfile&) = default;
};

// The counters the workspace pages show for one workspace.
struct KivoWorkspaceSummary {
    QString kivoId;
    std::optional<QDateTime> lastSessionAt;
    std::optional<QDateTime> lastMemoryUpdateAt;
    qint64 agentCount = 0;
    qint64 skillCount = 0;
    qint64 diskUsageBytes = 0;
    qint64 todayActivityCount = 0;
    qint64 totalActivityCount = 0;

    static KivoWorkspaceSummary empty(const QString& kivoId);

    struct Changes {
        std::optional<qint64> agentCount = std::nullopt;
        std::optional<qint64> diskUsageBytes = std::nullopt;
        std::optional<QDateTime> lastSessionAt = std::nullopt;
        std::optional<qint64> skillCount = std::nullopt;
        std::optional<qint64> todayActivityCount = std::nullopt;
        std::optional<qint64> totalActivityCount = std::nullopt;
    };
    // `kivoId` and `lastMemoryUpdateAt` are always kept.
    KivoWorkspaceSummary copyWith(const Changes& changes) const;

    // "1023 B", "1.0 KB", "1024.0 MB", "1.00 GB".
    QString diskUsageDisplay() const;
    QString toString() const;
    friend bool operator==(const KivoWorkspaceSummary&, const KivoWorkspaceSummary&) = default;
};

}  // namespace qd::models
