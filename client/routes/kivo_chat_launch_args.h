#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace qd::client {

// What an assistant workspace's chat page ("/kivos/<id>/chat") is opened with, passed as the
// navigation's extra object.
struct KivoChatLaunchArgs {
    std::optional<QString> initialPrompt;
    std::optional<QString> sessionUuid;
    QString returnRoute;
    bool resumeLatest = false;
    QVariantMap hostContext;
};

}  // namespace qd::client

Q_DECLARE_METATYPE(qd::client::KivoChatLaunchArgs)
