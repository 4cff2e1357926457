#include "framework/config/body_limits.h"

#include "framework/core/logging.h"

#include <QFileInfo>
#include <QSettings>

namespace qd::framework {

namespace {

// Below this a limit would refuse ordinary replies; it is surely a slip (a value meant in KiB).
constexpr qint64 kSmallestLimit = 1024;

struct LimitSetting {
    const char* fileKey;
    const char* environmentKey;
    qint64 BodyLimits::*member;
};

const LimitSetting kLimitSettings[] = {
    {"limits/restBody", "QD_REST_BODY_LIMIT", &BodyLimits::restBody},
    {"limits/providerBody", "QD_PROVIDER_BODY_LIMIT", &BodyLimits::providerBody},
    {"limits/agreementPage", "QD_AGREEMENT_PAGE_LIMIT", &BodyLimits::agreementPage},
};

void apply(BodyLimits& limits, const LimitSetting& setting, const QString& value, const QString& source) {
    bool ok = false;
    const qint64 bytes = value.trimmed().toLongLong(&ok);
    if (ok && bytes >= kSmallestLimit) {
        limits.*setting.member = bytes;
        return;
    }
    qCWarning(lcFramework).noquote() << "deployment setting" << source << "is not a byte count of at least"
                                     << kSmallestLimit << "; keeping" << limits.*setting.member;
}

}  // namespace

BodyLimits BodyLimits::load(const QProcessEnvironment& environment, const QString& filePath) {
    BodyLimits limits;
    if (!filePath.isEmpty() && QFileInfo::exists(filePath)) {
        const QSettings file(filePath, QSettings::IniFormat);
        for (const LimitSetting& setting : kLimitSettings) {
            const QString key = QString::fromLatin1(setting.fileKey);
            if (file.contains(key)) {
                apply(limits, setting, file.value(key).toString(), filePath + u' ' + key);
            }
        }
    }
    for (const LimitSetting& setting : kLimitSettings) {
        const QString key = QString::fromLatin1(setting.environmentKey);
        if (environment.contains(key)) {
            apply(limits, setting, environment.value(key), key);
        }
    }
    return limits;
}

const BodyLimits& BodyLimits::current() {
    static const BodyLimits limits = load();
    return limits;
}

}  // namespace qd::framework
