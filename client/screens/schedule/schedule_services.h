#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace qd::framework {
class Clock;
class SharedPreferenceHelper;
}  // namespace qd::framework

namespace qd::models {
class SubjectApi;
}

namespace qd::widgets {
class EmaApi;
}

namespace qd::client {

class ItemApi;
class ProjectApi;
class ProjectStore;
class ResearchApi;

// One batch dispatch of a content item to every subject of a group.
struct GroupDispatch {
    qint64 jsonId = 0;
    qint64 flowType = 0;
    qint64 groupId = 0;
    qint64 parentId = 0;
    qint64 nodeId = 0;
    qint64 aliveTime = 0;  // ms; 0 without limit
    qint64 pushWithMsg = 0;
    qint64 taskExecuteType = 1;  // 1 once, 2 standing
};

// What the schedule pages and the plan editors are built with; the registration fills it from the
// service locator, tests with their own clients over a loopback backend.
struct ScheduleServices {
    std::shared_ptr<ResearchApi> researchApi;
    std::shared_ptr<ProjectApi> projectApi;
    std::shared_ptr<ProjectStore> projectStore;
    std::shared_ptr<ItemApi> itemApi;  // may be null
    std::shared_ptr<models::SubjectApi> subjectApi;
    std::shared_ptr<framework::SharedPreferenceHelper> preferences;  // may be null
    std::shared_ptr<widgets::EmaApi> emaApi;                         // the batch dispatch
    // Opens a route with an extra map ("/schedule/subTask/...").
    std::function<void(const QString&, const QVariant&)> push;
    // Leaves the current route (the plan editor opened on its own route).
    std::function<void()> pop;
    framework::Clock* clock = nullptr;
};

}  // namespace qd::client
