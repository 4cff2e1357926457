#include "models/kivo/kivo_profile.h"

#include "framework/config/config.h"
#include "framework/core/clock.h"

namespace qd::models {

QString kivoTypeText(KivoType type) {
    return type == KivoType::defaultPrivate ? QStringLiteral("default_private") : QStringLiteral("custom");
}

const KivoConfigSummary& KivoConfigSummary::defaults() {
    static const KivoConfigSummary summary;
    return summary;
}

framework::Json KivoConfigSummary::toJson() const {
    framework::Json json = framework::Json::object();
    json["preferred_model"] =
        preferredModel ? framework::Json(preferredModel->toStdString()) : framework::Json();
    json["auto_memory"] = autoMemory ? 1 : 0;
    json["privacy_level"] = wireText(privacyLevel).toStdString();
    return json;
}

KivoProfile KivoProfile::defaultKivo(const QString& userId, int product, const QString& merchant,
                                     int language, const framework::Clock& clock) {
    KivoProfile p;
    p.id = 0;
    p.userId = userId;
    p.name = framework::Config::assistantName;
    p.type = KivoType::defaultPrivate;
    p.dir = QStringLiteral("default");
    p.icon = ResIcons::person;
    p.description = QStringLiteral("我的个人通用 AI 工作伙伴，持续沉淀工作经验与专业知识");
    p.domains = {QStringLiteral("临床")};
    p.product = product;
    p.merchant = merchant;
    p.language = language >= 1                          ? language
                 : framework::Config::languageType >= 1 ? framework::Config::languageType
                                                        : 1;
    p.color = 1;
    p.extWs = 0;
    p.createdAt = clock.now();
    p.lastActiveAt = p.createdAt;
    p.isActive = true;
    p.version = 1;
    p.config = KivoConfigSummary::defaults();
    return p;
}

KivoProfile KivoProfile::copyWith(const Changes& changes) const {
    KivoProfile p = *this;
    p.name = changes.name.value_or(name);
    p.icon = changes.icon.value_or(icon);
    if (changes.description) {
        p.description = changes.description;
    }
    p.product = changes.product.value_or(product);
    p.language = changes.language.value_or(language);
    p.lastActiveAt = changes.lastActiveAt.value_or(lastActiveAt);
    p.config = changes.config.value_or(config);
    return p;
}

QString KivoProfile::toString() const {
    return QStringLiteral("KivoProfile(id: %1, name: %2, type: %3, dir: %4, color: %5, extWs: %6)")
        .arg(id)
        .arg(name, kivoTypeText(type), dir)
        .arg(color)
        .arg(extWs);
}

KivoWorkspaceSummary KivoWorkspaceSummary::empty(const QString& kivoId) {
    KivoWorkspaceSummary s;
    s.kivoId = kivoId;
    return s;
}

KivoWorkspaceSummary KivoWorkspaceSummary::copyWith(const Changes& changes) const {
    KivoWorkspaceSummary s = *this;
    s.agentCount = changes.agentCount.value_or(agentCount);
    s.diskUsageBytes = changes.diskUsageBytes.value_or(diskUsageBytes);
    if (changes.lastSessionAt) {
        s.lastSessionAt = changes.lastSessionAt;
    }
    s.skillCount = changes.skillCount.value_or(skillCount);
    s.todayActivityCount = changes.todayActivityCount.value_or(todayActivityCount);
    s.totalActivityCount = changes.totalActivityCount.value_or(totalActivityCount);
    return s;
}

QString KivoWorkspaceSummary::diskUsageDisplay() const {
    const qint64 n = diskUsageBytes;
    if (n < 1024) {
        return QString::number(n) + QStringLiteral(" B");
    }
    if (n < 1048576) {
        return QString::number(double(n) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    }
    if (n >= 1073741824) {
        return QString::number(double(n) / 1073741824.0, 'f', 2) + QStringLiteral(" GB");
    }
    return QString::number(double(n) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

QString KivoWorkspaceSummary::toString() const {
    return QStringLiteral("KivoWorkspaceSummary(kivoId: %1, activities: %2, disk: %3)")
        .arg(kivoId)
        .arg(totalActivityCount)
        .arg(diskUsageDisplay());
}

}  // namespace qd::models
