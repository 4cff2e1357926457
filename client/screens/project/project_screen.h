#pragma once

#include "framework/models/user_data/user_project.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace qd::framework {
class Clock;
class FormState;
class TextEditingController;
}  // namespace qd::framework

namespace qd::widgets {
struct DateRange;
}

namespace qd::client {

class ProjectApi;

// The page "/project": the account's research projects as cards, and the form that adds a project
// or edits one in the list's place. "新增项目" and "编辑" follow the account's rights; the backend
// checks them again. A reply that arrives after the page has gone is ignored.
class ProjectScreen : public QWidget {
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<ProjectApi> projectApi;
        std::function<bool()> isAdminOrSuper;
        std::function<bool()> isTester;
        std::function<bool(const QString&)> hasPermission;
        std::function<qint64()> userId;
        // Opens a route ("/project/detail/<id>").
        std::function<void(const QString&)> go;
        framework::Clock* clock = nullptr;
        QString researchProjectName = QStringLiteral("科研");
    };

    explicit ProjectScreen(Services services, QWidget* parent = nullptr);
    ~ProjectScreen() override;

    // --- State --------------------------------------------------------------------------------
    const QList<framework::UserProject>& projects() const { return projects_; }
    bool isAdding() const { return isAdding_; }
    bool isEditing() const { return isEditing_; }
    const std::optional<framework::UserProject>& selectedProject() const { return selectedProject_; }
    int followMode() const { return followMode_; }
    const QString& startText() const { return startText_; }
    const QString& endText() const { return endText_; }
    framework::FormState* form() const { return form_; }
    bool isSubmitting() const { return submitting_; }
    QString title() const;
    bool mayAdd() const;
    bool mayEdit(const framework::UserProject& project) const;

    // --- Controls -----------------------------------------------------------------------------
    void refreshResearchProject();
    void onReLogin();
    void pressAdd();
    void editProject(const framework::UserProject& project);
    void closeForm();
    // A range picked on the calendar: 00:00:00.000 of its first day to 23:59:59.999 of its last.
    void applyPickedRange(const widgets::DateRange& range);
    void pickDateRange();
    void submit();

    QWidget* body() const { return body_; }
    QAbstractButton* submitButton() const { return submitButton_; }

signals:
    void redrawn();

private:
    void redraw();
    QWidget* buildAppBar();
    QWidget* buildProjectPage();
    QWidget* buildAddProject();
    static QCoro::Task<> load(QPointer<ProjectScreen> self, std::shared_ptr<ProjectApi> api);
    static QCoro::Task<> send(QPointer<ProjectScreen> self, std::shared_ptr<ProjectApi> api, QString json,
                              bool editing);
    static QCoro::Task<> pickRange(QPointer<ProjectScreen> self);

    Services services_;
    QVBoxLayout* column_ = nullptr;
    QWidget* appBar_ = nullptr;
    QWidget* body_ = nullptr;
    QAbstractButton* submitButton_ = nullptr;
    QList<framework::UserProject> projects_;
    bool isAdding_ = false;
    bool isEditing_ = false;
    bool submitting_ = false;
    std::optional<framework::UserProject> selectedProject_;
    int followMode_ = 0;
    QString startText_;
    QString endText_;
    framework::TextEditingController* nameController_ = nullptr;
    framework::TextEditingController* descriptionController_ = nullptr;
    framework::FormState* form_ = nullptr;
    // Values set directly rather than by a field: "startTime", "endTime".
    QVariantMap formExtras_;
    // The open form's values across a redraw (a picked range rebuilds the form).
    QVariantMap typed_;
};

}  // namespace qd::client
