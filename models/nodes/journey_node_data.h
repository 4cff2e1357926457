#pragma once

#include "framework/models/navigation/content_item_data.h"
#include "framework/models/user_data/user_data.h"
#include "models/nodes/base_node_data.h"
#include "models/research/rule_input_item_data.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace qd::framework {
class UserDataFactory;
}

// Automated steps of a subject's journey: each has an enabled flag and a start and end clock.
namespace qd::models {

// The shared fields; the class itself stands for codes 661 and 664.
template <class D>
class JourneyNodeBase : public NodeData<D> {
public:
    bool enabled = true;
    QString startClock;
    QString endClock;
};

class JourneyNodeData : public JourneyNodeBase<JourneyNodeData> {
public:
    static const framework::RecordSchema<JourneyNodeData>& schema();
};

// The agent steps: recommend content, write a report, generate to-dos.
template <class D>
class AgentJourneyNodeData : public JourneyNodeBase<D> {
public:
    qint64 targetId = -1;
    QString agentName;  // edited
    QString promptTemplate;
    QString formatTemplate;
    QString notifyTemplate;
    std::vector<RuleInputItemData> inputRules;
    QList<framework::ContentItemData> items;
};

// 662
class MultiDistributeNodeData : public AgentJourneyNodeData<MultiDistributeNodeData> {
public:
    qint64 skipTaskCount = 0;
    qint64 maxRecCount = 0;
    static const framework::RecordSchema<MultiDistributeNodeData>& schema();
};

// 663
class UserReportNodeData : public AgentJourneyNodeData<UserReportNodeData> {
public:
    qint64 maxRecCount = 0;
    static const framework::RecordSchema<UserReportNodeData>& schema();
};

// 660
class UserTodoNodeData : public AgentJourneyNodeData<UserTodoNodeData> {
public:
    qint64 skipTaskCount = 0;
    qint64 maxGenCount = 0;
    static const framework::RecordSchema<UserTodoNodeData>& schema();
};

// 657
class TaskDistributeNodeData : public JourneyNodeBase<TaskDistributeNodeData> {
public:
    qint64 targetId = -1;
    std::optional<qint64> tableType;
    qint64 modeType = 0;
    std::optional<qint64> contentType;
    std::optional<qint64> tmpId;
    std::optional<QString> intro;
    std::optional<QString> img;
    std::optional<qint64> minutes;
    static const framework::RecordSchema<TaskDistributeNodeData>& schema();
};

// A task a distribution step delivered to a subject, kept as user data under the card table
// names. Its table name stays "unknown" and its id 0 whatever the record held.
struct TaskDistributeUserData : framework::UserData {
    qint64 targetId = -1;
    qint64 nodeId = 0;
    qint64 nodeType = 0;
    std::optional<qint64> tableType;
    qint64 modeType = 0;
    std::optional<qint64> contentType;
    std::optional<qint64> tmpId;
    std::optional<QString> intro;
    std::optional<qint64> minutes;

    static const framework::RecordSchema<TaskDistributeUserData>& schema();
    framework::Json toJson() const override;
    // Teal for a task with a target, grey otherwise.
    QColor color() const override;

    // Adds the kind under "content_card", "quiz_card", "interview_card" and "tools_card".
    static void registerKind(framework::UserDataFactory& factory);
};

}  // namespace qd::models
