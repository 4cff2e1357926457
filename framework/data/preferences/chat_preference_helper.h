#pragma once

#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::plat {
class Preferences;
}  // namespace qd::plat

namespace qd::framework {

// The chat manager's per-conversation answer cache: node id (decimal text) to the cached answer,
// kept as one JSON object of texts per flow type and template, under the environment-prefixed
// "chatCache" key. The store must outlive the helper.
class ChatPreferenceHelper {
public:
    explicit ChatPreferenceHelper(plat::Preferences& store);

    // The key of one conversation's cache: chat cache key + "_" + flow type + "_" + template id.
    static QString cacheKey(int flowType, qint64 templateId);

    // Empty when nothing (or an empty text) is stored. A stored text that is not a JSON object
    // of texts raises JsonError.
    QCoro::Task<QMap<QString, QString>> getChatData(int flowType, qint64 templateId);
    // False when the store refused the write.
    QCoro::Task<bool> saveChatData(int flowType, qint64 templateId, QMap<QString, QString> data);
    // False when the store refused the removal.
    bool cleanCache(int flowType, qint64 templateId);

private:
    plat::Preferences& store_;
};

}  // namespace qd::framework
