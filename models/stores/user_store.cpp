#include "models/stores/user_store.h"

#include "framework/stores/store_description.h"

namespace qd::models {

using framework::describeValue;
using framework::ObservableBatch;
using framework::UserProject;

UserStore::UserStore(QObject* parent) : QObject(parent) {
    actions_.nameFields({{&globalData_, "globalData"},
                         {&userProject_, "userProject"},
                         {&editingUser_, "editingUser"},
                         {&navCategories_, "navCategories"},
                         {&mapCategories_, "mapCategories"},
                         {&avatarSkills_, "avatarSkills"}});
}

UserStore::~UserStore() = default;

void UserStore::setUserProject(std::optional<UserProject> project) {
    ObservableBatch batch;
    storeAssign(batch, userProject_, std::move(project));
}

bool UserStore::isSimpleProject() const {
    const std::optional<UserProject>& project = userProject_.get();
    return !project || project->totalCount.value_or(0) <= 0;
}

qint64 UserStore::projectId() const {
    const std::optional<UserProject>& project = userProject_.get();
    return project ? project->id : 0;
}

bool UserStore::isOpenProject() const {
    const std::optional<UserProject>& project = userProject_.get();
    return project && project->dutyMode == 0;
}

void UserStore::resetAccountData() {
    actions_.run("resetAccountData", [&](ObservableBatch& batch) {
        storeAssign(batch, userProject_, std::optional<UserProject>());
    });
}

QString UserStore::description() const {
    return framework::StoreDescription()
        .add(u"globalData", describeKind(globalData_.get(), "Object"))
        .add(u"userProject", describeKind(userProject_.get(), "UserProject"))
        .add(u"editingUser", describeKind(editingUser_.get(), "Object"))
        .add(u"navCategories", describeList(navCategories_.get(), "NavCategory"))
        .add(u"mapCategories", describeList(mapCategories_.get(), "NavCategory"))
        .add(u"avatarSkills", describeList(avatarSkills_.get(), "NavContentNodeData"))
        .add(u"isSimpleProject", describeValue(isSimpleProject()))
        .add(u"chatAvailable", describeValue(chatAvailable()))
        .add(u"navCategoriesIsEmpty", describeValue(navCategoriesIsEmpty()))
        .text();
}

}  // namespace qd::models
