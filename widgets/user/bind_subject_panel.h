#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qd::framework {
struct UserProject;
template <class T>
struct PageResult;
}  // namespace qd::framework

namespace qd::models {
class SubjectApi;
struct ResearchGroup;
struct UserSubject;
}  // namespace qd::models

namespace qd::widgets {

// Signalled by the owner of a binding panel after an enrolment; the panel reloads.
class BindSubjectController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    void notify() { emit changed(); }

signals:
    void changed();
};

// What the panel reports: the project, the group and the chosen subject (-1 and "" for none).
struct BindSubjectChoice {
    qint64 projectId = -1;
    qint64 groupId = -1;
    QString groupName;
    qint64 subjectId = -1;
    QString subjectName;
    bool operator==(const BindSubjectChoice&) const = default;
};

// The picker with which a clinician enrols a hospital patient (its clinical id) into a research
// group: projects with their groups, the chosen group's subjects page by page, and the subjects
// already bound to this patient. It enrols no one: every choice goes to `onChange`, and the owner
// signals the controller after enrolling. A reported project is always the group's own project.
// A subject page requested before a later one is dropped when it arrives.
class BindSubjectPanel : public QWidget {
    Q_OBJECT

public:
    using OnChange = std::function<void(const BindSubjectChoice&)>;
    static constexpr qint64 kPageSize = 21;

    BindSubjectPanel(qint64 clinicalId, qreal itemWidth, OnChange onChange, BindSubjectController* controller,
                     std::shared_ptr<models::SubjectApi> api, QWidget* parent = nullptr);
    // The subject client from the service locator.
    BindSubjectPanel(qint64 clinicalId, qreal itemWidth, OnChange onChange, BindSubjectController* controller,
                     QWidget* parent = nullptr);
    ~BindSubjectPanel() override;

    void refreshBindSubjects(qint64 groupId = -1, QString groupName = {});
    void refreshSubjectPage(qint64 page, qint64 groupId);

    // The taps.
    void tapProject(qint64 projectId);
    void tapGroup(qint64 projectId, qint64 groupId);
    void tapSubject(qint64 subjectId);
    // Page `index` counted from 0.
    void choosePage(int index);

    // Probes.
    qint64 currentProjectId() const { return projectId_; }
    qint64 currentGroupId() const { return groupId_; }
    qint64 selectedSubjectId() const { return subjectId_; }
    bool isOpen(qint64 projectId) const { return open_.value(projectId, false); }
    int pageCount() const;
    const QList<models::UserSubject>& pageSubjects() const;
    const QList<models::UserSubject>& boundSubjects() const;
    const QList<framework::UserProject>& projects() const;

protected:
    // A theme change rebuilds with the new colours.
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> loadBound();
    QCoro::Task<> loadProjects(qint64 groupId, QString groupName);
    QCoro::Task<> autoSelectFirstGroup(qint64 groupId, QString groupName);
    QCoro::Task<> loadGroups(qint64 projectId);
    QCoro::Task<> loadPage(qint64 page, qint64 groupId);
    void report(qint64 subjectId, const QString& subjectName);
    qint64 projectOfGroup(qint64 groupId) const;
    void rebuild();
    QWidget* buildProjects();
    QWidget* buildSubjects();
    QWidget* buildBound();
    QWidget* subjectCard(const models::UserSubject& subject, bool tappable);

    qint64 clinicalId_;
    qreal itemWidth_;
    OnChange onChange_;
    std::shared_ptr<models::SubjectApi> api_;

    QList<framework::UserProject> projects_;
    QHash<qint64, QList<models::ResearchGroup>> groups_;
    QHash<qint64, bool> open_;
    std::unique_ptr<framework::PageResult<models::UserSubject>> page_;
    QList<models::UserSubject> bound_;
    qint64 projectId_ = -1;
    qint64 groupId_ = -1;
    QString groupName_;
    qint64 subjectId_ = -1;
    // Counts subject page requests; only the latest one's reply is shown.
    quint64 pageRequest_ = 0;

    QWidget* content_ = nullptr;
};

}  // namespace qd::widgets
