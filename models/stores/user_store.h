#pragma once

#include "framework/core/json.h"
#include "framework/core/observable.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/models/navigation/nav_content_node_data.h"
#include "framework/models/user_data/user_project.h"
#include "models/stores/store_support.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace qd::models {

// The researcher's working context: above all the research project chosen on the subject list,
// with what follows from it. One per process.
class UserStore : public QObject {
    Q_OBJECT

public:
    explicit UserStore(QObject* parent = nullptr);
    ~UserStore() override;

    // Nothing assigns `globalData`, `editingUser`, `navCategories`, `mapCategories` or
    // `avatarSkills`; they keep their initial values.
    const framework::Observable<framework::Json>& globalData() const { return globalData_; }
    const framework::Observable<std::optional<framework::UserProject>>& userProject() const {
        return userProject_;
    }
    const framework::Observable<framework::Json>& editingUser() const { return editingUser_; }
    const framework::Observable<QList<framework::NavCategory>>& navCategories() const {
        return navCategories_;
    }
    const framework::Observable<QList<framework::NavCategory>>& mapCategories() const {
        return mapCategories_;
    }
    const framework::Observable<QList<framework::NavContentNodeData>>& avatarSkills() const {
        return avatarSkills_;
    }

    // The subject list's plain assignment of the chosen project; an equal project is no change.
    void setUserProject(std::optional<framework::UserProject> project);

    // Computed from `userProject` (observe it to follow them): true without a project or with one
    // that counts no tasks (`totalCount` 0, below 0 or missing).
    bool isSimpleProject() const;
    bool chatAvailable() const { return false; }
    // Computed from `navCategories`.
    bool navCategoriesIsEmpty() const { return navCategories_.get().isEmpty(); }

    // The project's id; 0 without a project.
    qint64 projectId() const;
    // True exactly when there is a project and its `dutyMode` is 0.
    bool isOpenProject() const;

    // The account teardown: the next account does not start in this one's project.
    void resetAccountData();

    // Observables, then computed values, as "name: value"; records by kind only. Never logged.
    QString description() const;

private:
    StoreActions actions_{QStringLiteral("_UserStore")};
    framework::Observable<framework::Json> globalData_;
    framework::Observable<std::optional<framework::UserProject>> userProject_;
    framework::Observable<framework::Json> editingUser_;
    framework::Observable<QList<framework::NavCategory>> navCategories_;
    framework::Observable<QList<framework::NavCategory>> mapCategories_;
    framework::Observable<QList<framework::NavContentNodeData>> avatarSkills_;
};

}  // namespace qd::models
