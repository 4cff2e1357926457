#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "framework/core/clock.h"
#include "framework/core/observable.h"

#include <qcoro/qcorotask.h>

#include <vector>

#include <functional>
#include <memory>

namespace qd::framework {
struct UserTask;
}  // namespace qd::framework

namespace qd::models {
class TaskApi;
class UserApi;
class UserStore;
}  // namespace qd::models

namespace qd::widgets {

// One tab of the bottom bar.
struct SnapshotTab {
    QString iconPath;  // an SVG drawing
    QString label;
    QString key;
};

// The snapshot's bottom bar: 70 high, each tab its icon; the selected one raised in the main colour.
class AppNavigationBar : public QWidget {
    Q_OBJECT

public:
    AppNavigationBar(int index, std::function<void(int)> onTap, QList<SnapshotTab> items, QWidget* parent = nullptr);

    // A tap at `position`; positions beyond the tabs do nothing.
    void tap(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF slot(int position) const;

    int index_;
    std::function<void(int)> onTap_;
    QList<SnapshotTab> items_;
};

// One task of the snapshot: picture, title, description, status tag, review and delete actions,
// type tag and validity. `now` judges deadlines.
class TaskSnapshotCard : public QWidget {
    Q_OBJECT

public:
    TaskSnapshotCard(std::shared_ptr<framework::UserTask> task, std::function<void(qint64)> onDeleted,
                     std::function<void(qint64, int)> onStatusChanged, qint64 now,
                     std::shared_ptr<models::TaskApi> api, QWidget* parent = nullptr);

    // The status tag's text for `task` at `now`.
    static QString statusText(const framework::UserTask& task, qint64 now);
    // "MM/dd HH:mm - MM/dd HH:mm 有效" or "... - 长期有效".
    static QString timeRange(const framework::UserTask& task);

    // After the confirmation: status 0 (delete) or 1 (release) through the task client.
    QCoro::Task<> deleteTask();
    QCoro::Task<> releaseTask();

private:
    void askDelete();
    void askRelease();

    std::shared_ptr<framework::UserTask> task_;
    std::function<void(qint64)> onDeleted_;
    std::function<void(qint64, int)> onStatusChanged_;
    std::shared_ptr<models::TaskApi> api_;
};

// The home tab: the subject's current tasks (first page of 30) over the navigation categories;
// reloads 200 ms after each "needRefreshTask". Replies after it has gone are dropped.
class TaskResearchScreen : public QWidget {
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<models::UserApi> userApi;
        std::shared_ptr<models::TaskApi> taskApi;
        std::shared_ptr<models::UserStore> userStore;  // may be null: no categories
        framework::Clock* clock = nullptr;             // null: the system clock
    };

    TaskResearchScreen(qint64 userId, qint64 groupId, QString projectName, Services services,
                       QWidget* parent = nullptr);
    ~TaskResearchScreen() override;

    const QList<std::shared_ptr<framework::UserTask>>& tasks() const { return tasks_; }
    int loads() const { return loads_; }
    bool endsWithBlank() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    QCoro::Task<> load();
    void rebuild();

    qint64 userId_;
    qint64 groupId_;
    QString projectName_;
    Services services_;
    framework::Clock* clock_;
    QList<std::shared_ptr<framework::UserTask>> tasks_;
    int loads_ = 0;
    void onNeedRefresh();
    std::vector<framework::TimerHandle> pending_;
    framework::Subscription categories_;
    QWidget* panel_ = nullptr;
    QWidget* blank_ = nullptr;
    bool builtNarrow_ = false;
};

// The phone-sized snapshot of what a subject sees: the home tab with its tasks and the data tab,
// switched by the bottom bar. Each tab's screen is made anew when it is shown. The data tab comes
// from `dataTab` (given the user id); without one it is empty.
class ResearchSnapshot : public QWidget {
    Q_OBJECT

public:
    using DataTabFactory = std::function<QWidget*(qint64 userId)>;

    ResearchSnapshot(qint64 userId, qint64 groupId, QString projectName, TaskResearchScreen::Services services,
                     DataTabFactory dataTab = {}, QWidget* parent = nullptr);

    int index() const { return index_; }
    void select(int index);
    QWidget* body() const { return body_; }
    AppNavigationBar* bar() const { return bar_; }

private:
    void rebuild();

    qint64 userId_;
    qint64 groupId_;
    QString projectName_;
    TaskResearchScreen::Services services_;
    DataTabFactory dataTab_;
    int index_ = 0;
    QWidget* body_ = nullptr;
    AppNavigationBar* bar_ = nullptr;
};

}  // namespace qd::widgets
