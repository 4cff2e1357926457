#pragma once

#include "framework/core/record.h"
#include "models/nodes/agent_node_data.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// The configuration of the merchant the application runs for, fetched at start-up: its
// workspace packages and maps, the language-model provider node and its departments.
struct MerchantConfigData {
    QList<PackageConfigNodeData> packages;
    QList<MapConfigNodeData> maps;
    std::optional<ProviderConfigNodeData> providers;
    QList<ConfigDeptNodeData> inpatientDept;
    QList<ConfigDeptNodeData> outpatientDept;

    static const framework::RecordSchema<MerchantConfigData>& schema();

    // The provider node's options; an empty list when there is no provider node.
    QList<framework::OptionItem> providerOptions() const;
    // The provider node's configuration text; empty when there is no node or its text is empty.
    QString providerConfig() const;
};

}  // namespace qd::models
