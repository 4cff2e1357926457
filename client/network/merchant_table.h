#pragma once

#include "framework/models/account/merchant_info.h"

#include <QList>
#include <QString>

namespace qd::framework {
struct DeploymentSettings;
}

namespace qd::client {

// The merchants the login screen's selector offers. The rows are deployment data; the external
// network puts a trial-account row in front of them.
class MerchantTable {
public:
    MerchantTable() = delete;

    static constexpr int kTrialAccountId = 8;

    // The customer rows from "id,name,code[,tenant]" entries separated by ";", in their order. An
    // entry without a tenant takes `defaultTenant`; an entry that is not of this form (no integer
    // id, no name or no code) is skipped with a warning.
    static QList<framework::MerchantInfo> parseRows(const QString& text, const QString& defaultTenant);

    // The trial row ("体验账号", id 8, the test merchant, the default tenant) when not internal, then
    // the customer rows.
    static QList<framework::MerchantInfo> build(bool isInternal,
                                                const framework::DeploymentSettings& settings);

    // The list the last refresh assigned; empty before it.
    static const QList<framework::MerchantInfo>& merchants() { return merchants_; }
    static void setMerchants(QList<framework::MerchantInfo> merchants) { merchants_ = std::move(merchants); }

private:
    static QList<framework::MerchantInfo> merchants_;
};

}  // namespace qd::client
