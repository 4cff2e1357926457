#pragma once

#include "framework/core/record.h"
#include "framework/models/account/user_info.h"
#include "framework/models/navigation/flow_index_node_data.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

namespace qd::framework {

// One function the account may use within a module.
struct UserFunction {
    QString text;
    QString code;
    qint64 jsonId = 0;  // id of its definition
    int type = 0;

    static const RecordSchema<UserFunction>& schema();
};

// Reply of the permission query.
struct UserPermissions {
    UserInfo userInfo;
    QList<QString> pages;  // in the server's order; the first is the home page
    QMap<QString, bool> permissions;
    QMap<QString, qint64> jsons;                   // form or flow key -> definition id
    QMap<int, QList<FlowIndexNodeData>> indexes;   // by group number (decimal texts in JSON)
    QMap<QString, QList<UserFunction>> functions;  // by module key

    static const RecordSchema<UserPermissions>& schema();
};

}  // namespace qd::framework
