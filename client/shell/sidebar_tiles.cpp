#include "client/shell/sidebar_tiles.h"

#include <QHash>

namespace qd::client {

using framework::SideBarTiles;

namespace {

// The tile catalogue: key → icon (Material icon name) and label.
SideBarTiles tile(const char* key, const SidebarLabels& labels) {
    const QString k = QString::fromLatin1(key);
    static const QHash<QString, QString> icons{
        {"dashboard", "insert_chart_outlined"},
        {"resource", "dynamic_form_outlined"},
        {"project", "category_outlined"},
        {"subject", "people_outline"},
        {"solution", "assignment_turned_in_outlined"},
        {"schedule", "calendar_month_outlined"},
        {"data", "data_exploration_outlined"},
        {"scholar", "science_outlined"},
        {"evaluator", "home_repair_service_outlined"},
        {"device", "watch_outlined"},
        {"permission", "lock_open_outlined"},
        {"nearby", "near_me_outlined"},
        {"harness", "attach_file_sharp"},
    };
    const QHash<QString, QString> texts{
        {"dashboard", labels.home},
        {"resource", QStringLiteral("资源")},
        {"project", labels.project},
        {"subject", labels.subject},
        {"solution", QStringLiteral("方案")},
        {"schedule", labels.schedule},
        {"data", labels.data},
        {"scholar", labels.analysis},
        {"evaluator", labels.evaluator},
        {"device", labels.device},
        {"permission", labels.permission},
        {"nearby", labels.nearby},
        {"harness", QStringLiteral("配套")},
    };
    return SideBarTiles{icons.value(k), texts.value(k), k};
}

QList<SideBarTiles> tiles(std::initializer_list<const char*> keys, const SidebarLabels& labels) {
    QList<SideBarTiles> list;
    list.reserve(qsizetype(keys.size()));
    for (const char* key : keys) {
        list.append(tile(key, labels));
    }
    return list;
}

}  // namespace

QList<SideBarTiles> getSidebarTileList(const SidebarLabels& labels, const SidebarSelection& selection) {
    if (selection.editionCode == QLatin1String("RES")) {
        return getZhSidebarTileList(labels, selection);
    }
    return getQizSidebarTileList(labels);
}

QList<SideBarTiles> getZhSidebarTileList(const SidebarLabels& labels, const SidebarSelection& selection) {
    if (selection.testMerchant) {
        return tiles({"dashboard", "project", "subject", "schedule", "data", "device", "nearby"}, labels);
    }
    if (selection.internalNetwork) {
        return tiles({"dashboard", "project", "subject", "data", "scholar", "device", "permission", "nearby",
                      "harness"},
                     labels);
    }
    return tiles({"dashboard", "resource", "project", "subject", "solution", "schedule", "data", "scholar",
                  "device", "permission", "nearby", "harness"},
                 labels);
}

QList<SideBarTiles> getQizSidebarTileList(const SidebarLabels& labels) {
    return tiles({"dashboard", "project", "subject", "evaluator", "data", "permission"}, labels);
}

}  // namespace qd::client
