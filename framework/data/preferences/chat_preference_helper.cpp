#include "framework/data/preferences/chat_preference_helper.h"

#include "framework/core/errors.h"
#include "framework/core/json.h"
#include "framework/core/json_parse.h"
#include "framework/data/preferences/preferences.h"
#include "plat/services/preferences.h"

#include <QVariant>

namespace qd::framework {

namespace {

QMap<QString, QString> decodeChatData(const QString& text) {
    const Json stored = parseJson(text.toStdString());
    if (stored.is_discarded()) {
        throw JsonError(QStringLiteral("The cached chat answers are not valid JSON"));
    }
    if (!stored.is_object()) {
        throw JsonError(QStringLiteral("The cached chat answers are not a JSON object"));
    }
    QMap<QString, QString> data;
    for (const auto& [key, value] : stored.items()) {
        const QString nodeId = toQString(key);
        if (!value.is_string()) {
            throw JsonError(QStringLiteral("The cached chat answer of node %1 is not a string").arg(nodeId),
                            nodeId);
        }
        data.insert(nodeId, toQString(value.get_ref<const std::string&>()));
    }
    return data;
}

}  // namespace

ChatPreferenceHelper::ChatPreferenceHelper(plat::Preferences& store) : store_(store) {}

QString ChatPreferenceHelper::cacheKey(int flowType, qint64 templateId) {
    return Preferences::chat_cache() + QLatin1Char('_') + QString::number(flowType) + QLatin1Char('_') +
           QString::number(templateId);
}

QCoro::Task<QMap<QString, QString>> ChatPreferenceHelper::getChatData(int flowType, qint64 templateId) {
    const QVariant stored = store_.value(cacheKey(flowType, templateId));
    // A value of another type is treated as no cache, as an absent key is.
    if (stored.typeId() != QMetaType::QString || stored.toString().isEmpty()) {
        co_return QMap<QString, QString>();
    }
    co_return decodeChatData(stored.toString());
}

QCoro::Task<bool> ChatPreferenceHelper::saveChatData(int flowType, qint64 templateId,
                                                     QMap<QString, QString> data) {
    Json object = Json::object();
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        object[toStdString(it.key())] = toStdString(it.value());
    }
    const QString key = cacheKey(flowType, templateId);
    bool ok = true;
    try {
        store_.setValue(key, toQString(object.dump(-1, ' ', false, Json::error_handler_t::replace)));
    } catch (const plat::PlatformError&) {
        ok = false;
    }
    co_return ok;
}

bool ChatPreferenceHelper::cleanCache(int flowType, qint64 templateId) {
    try {
        store_.remove(cacheKey(flowType, templateId));
        return true;
    } catch (const plat::PlatformError&) {
        return false;
    }
}

}  // namespace qd::framework
