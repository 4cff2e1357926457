#pragma once

#include "framework/core/record.h"
#include "framework/models/account/user_info.h"
#include "framework/models/user_data/user_data.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {
class UserDataFactory;
}

namespace qd::models {

// An insight an agent produced, kept as user data (kind "studio_insight"). Its table name stays
// "unknown" whatever the JSON holds.
struct StudioInsight : framework::UserData {
    qint64 product = 0;
    qint64 agentId = 0;
    qint64 triggerId = 0;
    std::optional<QString> input;
    std::optional<QString> output;
    std::optional<QString> message;
    qint64 updateTime = 0;
    std::optional<framework::UserInfo> userInfo;

    StudioInsight();

    static const framework::RecordSchema<StudioInsight>& schema();
    framework::Json toJson() const override;

    // Always "AI 洞察".
    QString label() const override;
    // `output` when present and not empty, else "暂无内容".
    QString content() const;
    bool isEmpty() const { return id == 0; }

    // Adds the kind to `factory` under "studio_insight".
    static void registerKind(framework::UserDataFactory& factory);
};

}  // namespace qd::models
