#include "client/data/project_repository.h"

#include "client/data/project_api.h"
#include "framework/models/user_data/user_project.h"
#include "research/models/research_group.h"
#include "research/models/research_project.h"

namespace qd::client {

ProjectRepository::ProjectRepository(std::shared_ptr<ProjectApi> api) : api_(std::move(api)) {}

ProjectRepository::~ProjectRepository() = default;

QCoro::Task<QList<framework::UserProject>> ProjectRepository::queryResearchProjects() {
    return api_->queryResearchProjectList();
}

QCoro::Task<QList<research::ResearchGroup>> ProjectRepository::queryResearchGroups() {
    return api_->queryResearchGroups(1);
}

QCoro::Task<QList<research::ResearchMember>> ProjectRepository::queryProjectMembers(qint64 projectId) {
    return api_->queryResearchMembers(projectId);
}

}  // namespace qd::client
