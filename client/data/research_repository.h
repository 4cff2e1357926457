#pragma once

#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <memory>

namespace qd::models {
struct UserSubject;
}

namespace qd::client {

class ResearchApi;

// The research store's way to the research client; results and failures pass through unchanged.
class ResearchRepository {
public:
    explicit ResearchRepository(std::shared_ptr<ResearchApi> api);
    ~ResearchRepository();

    QCoro::Task<models::UserSubject> updateAssistantId(qint64 subjectId, qint64 newAssistantId);
    QCoro::Task<models::UserSubject> updateResearchId(qint64 subjectId, qint64 newResearchId);

    const std::shared_ptr<ResearchApi>& api() const { return api_; }

private:
    std::shared_ptr<ResearchApi> api_;
};

}  // namespace qd::client
