#include "models/stores/item_store.h"

#include "framework/stores/store_description.h"

namespace qd::models {

using framework::NavCategory;
using framework::NavContentNodeData;
using framework::ObservableBatch;

ItemStore::ItemStore(QObject* parent) : QObject(parent) {
    actions_.nameFields(
        {{&navCategories_, "navCategories"}, {&kivoPackages_, "kivoPackages"}, {&maps_, "maps"}});
}

ItemStore::~ItemStore() = default;

void ItemStore::setNavCategories(QList<NavCategory> categories) {
    actions_.run("setNavCategories",
                 [&](ObservableBatch& batch) { storeAssign(batch, navCategories_, std::move(categories)); });
}

void ItemStore::setKivoPackages(QList<PackageConfigNodeData> packages) {
    actions_.run("setKivoPackages",
                 [&](ObservableBatch& batch) { storeAssign(batch, kivoPackages_, std::move(packages)); });
}

void ItemStore::setMaps(QList<MapConfigNodeData> maps) {
    actions_.run("setMaps", [&](ObservableBatch& batch) { storeAssign(batch, maps_, std::move(maps)); });
}

void ItemStore::applyMerchantItems(const framework::Json& packages, const framework::Json& maps) {
    auto packageList = framework::listFromJson<PackageConfigNodeData>(packages);
    auto mapList = framework::listFromJson<MapConfigNodeData>(maps);
    setKivoPackages(std::move(packageList));
    setMaps(std::move(mapList));
}

QList<NavContentNodeData> ItemStore::fetchContents(int nodeType, int language) const {
    for (const NavCategory& category : navCategories_.get()) {
        if (category.nodeType != nodeType) {
            continue;
        }
        if (language < 1) {
            return category.list;
        }
        QList<NavContentNodeData> matching;
        for (const NavContentNodeData& item : category.list) {
            if (item.language == language) {
                matching.append(item);
            }
        }
        if (!matching.isEmpty()) {
            return matching;
        }
    }
    return {};
}

QList<QList<NavContentNodeData>> ItemStore::fetchAllContents(const QList<int>& nodeTypes,
                                                             int language) const {
    QList<QList<NavContentNodeData>> lists;
    lists.reserve(nodeTypes.size());
    for (const int nodeType : nodeTypes) {
        lists.append(fetchContents(nodeType, language));
    }
    return lists;
}

QString ItemStore::description() const {
    return framework::StoreDescription()
        .add(u"navCategories", describeList(navCategories_.get(), "NavCategory"))
        .add(u"kivoPackages", describeList(kivoPackages_.get(), "PackageConfigNodeData"))
        .add(u"maps", describeList(maps_.get(), "MapConfigNodeData"))
        .text();
}

}  // namespace qd::models
