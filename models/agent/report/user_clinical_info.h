#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// The patient's basic data ("USER_CLINICAL_INFO").
struct UserClinicalInfo final : AgentSchema {
    qint64 clinicalId = 0;
    QString name;
    QString clinicalNum;
    int gender = 0;
    int age = 0;

    static const framework::RecordSchema<UserClinicalInfo>& schema();
    static UserClinicalInfo fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "UserClinicalInfo"; }
};

}  // namespace qd::models
