#pragma once

#include "framework/core/observable.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/models/navigation/nav_content_node_data.h"
#include "models/nodes/agent_node_data.h"
#include "models/stores/store_support.h"

#include <QList>
#include <QObject>

namespace qd::models {

// The merchant's item configuration: the navigation categories of the evaluator and resources
// screens, the assistant-workspace packages and the maps. Merchant-wide, so it outlives a logout.
// One per process.
class ItemStore : public QObject {
    Q_OBJECT

public:
    explicit ItemStore(QObject* parent = nullptr);
    ~ItemStore() override;

    const framework::Observable<QList<framework::NavCategory>>& navCategories() const {
        return navCategories_;
    }
    const framework::Observable<QList<PackageConfigNodeData>>& kivoPackages() const { return kivoPackages_; }
    const framework::Observable<QList<MapConfigNodeData>>& maps() const { return maps_; }

    bool hasNavCategories() const { return !navCategories_.get().isEmpty(); }

    void setNavCategories(QList<framework::NavCategory> categories);
    void setKivoPackages(QList<PackageConfigNodeData> packages);
    void setMaps(QList<MapConfigNodeData> maps);

    // The start-up's merchant configuration: its packages and maps, read with their records'
    // readers; both are read before either is set. Throws JsonError (and sets nothing) when one
    // is not a list of its records.
    void applyMerchantItems(const framework::Json& packages, const framework::Json& maps);

    // The contents of the first category of `nodeType`: for `language` below 1 its whole list;
    // otherwise its items of that language, going on to the next category of the type while a
    // category has none. A new empty list when no category gives any.
    QList<framework::NavContentNodeData> fetchContents(int nodeType, int language) const;
    // fetchContents() per node type, in the given order.
    QList<QList<framework::NavContentNodeData>> fetchAllContents(const QList<int>& nodeTypes,
                                                                 int language) const;

    // "name: value" per field; records by kind only.
    QString description() const;

private:
    StoreActions actions_{QStringLiteral("_ItemStore")};
    framework::Observable<QList<framework::NavCategory>> navCategories_;
    framework::Observable<QList<PackageConfigNodeData>> kivoPackages_;
    framework::Observable<QList<MapConfigNodeData>> maps_;
};

}  // namespace qd::models
