#include "client/network/merchant_table.h"

#include "client/logging.h"
#include "framework/config/deployment_settings.h"

#include <QStringList>

namespace qd::client {

QList<framework::MerchantInfo> MerchantTable::merchants_;

QList<framework::MerchantInfo> MerchantTable::parseRows(const QString& text, const QString& defaultTenant) {
    QList<framework::MerchantInfo> rows;
    const QStringList entries = text.split(u';', Qt::SkipEmptyParts);
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const QStringList fields = entries[index].split(u',');
        bool idOk = false;
        const int id = fields.value(0).trimmed().toInt(&idOk);
        framework::MerchantInfo row;
        row.id = id;
        row.name = fields.value(1).trimmed();
        row.code = fields.value(2).trimmed();
        row.tenant = fields.size() > 3 ? fields[3].trimmed() : defaultTenant;
        const bool wellFormed =
            (fields.size() == 3 || fields.size() == 4) && idOk && !row.name.isEmpty() && !row.code.isEmpty();
        if (!wellFormed) {
            qCWarning(lcClient) << "merchant row" << index + 1 << "is not \"id,name,code[,tenant]\"; skipped";
            continue;
        }
        rows << row;
    }
    return rows;
}

QList<framework::MerchantInfo> MerchantTable::build(bool isInternal,
                                                    const framework::DeploymentSettings& settings) {
    QList<framework::MerchantInfo> list;
    if (!isInternal) {
        framework::MerchantInfo trial;
        trial.id = kTrialAccountId;
        trial.name = QStringLiteral("体验账号");
        trial.code = settings.testMerchant;
        trial.tenant = settings.defaultTenant;
        list << trial;
    }
    list << parseRows(settings.merchantRows, settings.defaultTenant);
    return list;
}

}  // namespace qd::client
