#include "client/data/research_repository.h"

#include "client/data/research_api.h"
#include "models/research/user_subject.h"

namespace qd::client {

ResearchRepository::ResearchRepository(std::shared_ptr<ResearchApi> api) : api_(std::move(api)) {}

ResearchRepository::~ResearchRepository() = default;

QCoro::Task<models::UserSubject> ResearchRepository::updateAssistantId(qint64 subjectId, qint64 newAssistantId) {
    return api_->updateAssistantId(subjectId, newAssistantId);
}

QCoro::Task<models::UserSubject> ResearchRepository::updateResearchId(qint64 subjectId, qint64 newResearchId) {
    return api_->updateResearchId(subjectId, newResearchId);
}

}  // namespace qd::client
