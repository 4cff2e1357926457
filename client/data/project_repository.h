#pragma once

#include <QList>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <memory>

namespace qd::framework {
struct UserProject;
}
namespace qd::research {
struct ResearchGroup;
struct ResearchMember;
}  // namespace qd::research

namespace qd::client {

class ProjectApi;

// The project store's way to the project client: the three reads it needs, passed through
// unchanged (results and failures alike).
class ProjectRepository {
public:
    explicit ProjectRepository(std::shared_ptr<ProjectApi> api);
    virtual ~ProjectRepository();

    virtual QCoro::Task<QList<framework::UserProject>> queryResearchProjects();
    // Enabled groups only.
    virtual QCoro::Task<QList<research::ResearchGroup>> queryResearchGroups();
    virtual QCoro::Task<QList<research::ResearchMember>> queryProjectMembers(qint64 projectId);

    const std::shared_ptr<ProjectApi>& api() const { return api_; }

private:
    std::shared_ptr<ProjectApi> api_;
};

}  // namespace qd::client
