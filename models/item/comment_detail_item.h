#pragma once

#include "framework/core/record.h"
#include "framework/models/account/user_info.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// One user comment with its author's account record when the backend sends it.
struct CommentDetailItem {
    qint64 id = 0;
    qint64 userId = 0;  // author
    QString content;
    qint64 createTime = 0;
    std::optional<framework::UserInfo> userInfo;

    static const framework::RecordSchema<CommentDetailItem>& schema();
};

}  // namespace qd::models
