#pragma once

#include "framework/core/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qd::test {

// Reply data of the stand-in gateway's account endpoints, as the backend sends them.
struct StandInAccount {
    qint64 userId = 42;
    int type = 100;
    // The account record's own status; the login reply's status is given separately.
    int status = 1;
    QString nickName = QStringLiteral("Ada");
    std::optional<QString> phoneNumber = QStringLiteral("13800000000");
    std::optional<QString> merchant = QStringLiteral("m-ada");
    std::optional<QString> channel = QStringLiteral("web");

    framework::Json userInfo() const {
        framework::Json json = {{"userId", userId},
                                {"type", type},
                                {"status", status},
                                {"nickName", framework::toStdString(nickName)}};
        if (phoneNumber) {
            json["phoneNumber"] = framework::toStdString(*phoneNumber);
        }
        if (merchant) {
            json["merchant"] = framework::toStdString(*merchant);
        }
        if (channel) {
            json["channel"] = framework::toStdString(*channel);
        }
        return json;
    }

    // The reply of code, password and account login and of registration.
    framework::Json loginReply(const QString& token, int replyStatus = 1) const {
        return {{"token", framework::toStdString(token)},
                {"unionId", ""},
                {"openId", ""},
                {"phone", ""},
                {"userId", userId},
                {"status", replyStatus},
                {"userInfo", userInfo()}};
    }

    // The permission reply listing `pages`.
    framework::Json permissions(const QStringList& pages) const {
        framework::Json list = framework::Json::array();
        for (const QString& page : pages) {
            list.push_back(framework::toStdString(page));
        }
        return {{"userInfo", userInfo()},
                {"pages", list},
                {"permissions", {{"p-" + std::to_string(userId), true}}}};
    }
};

// The start call's reply; `autologin` asks for the login check.
inline framework::Json initReply(qint64 userId, int status, int type, bool autologin,
                                 std::optional<framework::Json> userInfo = std::nullopt) {
    framework::Json json = {{"status", status}, {"type", type}, {"userId", userId}, {"time", 1700000000000}};
    json["userInfo"] = userInfo ? *userInfo : framework::Json();
    json["wechat"] = {{"autologin", autologin}, {"userId", userId}, {"openId", ""}};
    return json;
}

}  // namespace qd::test
