#include "tessary/core/provider/providers/event_stream_limits.h"

#include "framework/config/deployment_settings.h"
#include "tessary/core/logging.h"

#include <QFileInfo>
#include <QSettings>

namespace qd::tessary {

namespace {

struct LimitSetting {
    const char* fileKey;
    const char* environmentKey;
    std::size_t EventStreamLimits::*member;
};

constexpr LimitSetting kLimitSettings[] = {
    {"eventStream/maxLineBytes", "QD_EVENT_STREAM_MAX_LINE_BYTES", &EventStreamLimits::maxLineBytes},
    {"eventStream/maxEventBytes", "QD_EVENT_STREAM_MAX_EVENT_BYTES", &EventStreamLimits::maxEventBytes},
};

void apply(EventStreamLimits& limits, const LimitSetting& setting, const QString& value,
           const QString& source) {
    bool ok = false;
    const qulonglong bytes = value.trimmed().toULongLong(&ok);
    if (ok && bytes >= 1) {
        limits.*setting.member = std::size_t(bytes);
        return;
    }
    qCWarning(lcTessary).noquote() << "deployment setting" << source << "is not a size in bytes; keeping"
                                   << qulonglong(limits.*setting.member);
}

}  // namespace

EventStreamLimits EventStreamLimits::load(const QProcessEnvironment& environment, const QString& filePath) {
    EventStreamLimits limits;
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

QString EventStreamLimits::defaultFilePath() {
    return framework::DeploymentSettings::defaultFilePath();
}

}  // namespace qd::tessary
