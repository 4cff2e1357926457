#include "models/nodes/journey_node_data.h"

#include "framework/models/common/display_colors.h"
#include "framework/models/user_data/user_data_factory.h"
#include "models/nodes/node_fields.h"

namespace qd::models {

using namespace framework;
namespace nf = node_fields;

namespace {

template <class D>
auto enabledField() {
    return field<D>("enabled", &D::enabled);
}
template <class D>
auto startClockField() {
    return field<D>("startClock", &D::startClock);
}
template <class D>
auto endClockField() {
    return field<D>("endClock", &D::endClock);
}

}  // namespace

const RecordSchema<JourneyNodeData>& JourneyNodeData::schema() {
    using D = JourneyNodeData;
    static const RecordSchema<D> s{nf::text<D>(),     nf::nodeId<D>(),      nf::nodeType<D>(),
                                   enabledField<D>(), startClockField<D>(), endClockField<D>()};
    return s;
}

const RecordSchema<MultiDistributeNodeData>& MultiDistributeNodeData::schema() {
    using D = MultiDistributeNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        enabledField<D>(),
        startClockField<D>(),
        endClockField<D>(),
        field<D>("targetId", &D::targetId),
        field<D>("skipTaskCount", &D::skipTaskCount, Required),
        field<D>("maxRecCount", &D::maxRecCount, Required),
        field<D>("agentName", &D::agentName, Required),
        field<D>("promptTemplate", &D::promptTemplate),
        field<D>("formatTemplate", &D::formatTemplate),
        field<D>("notifyTemplate", &D::notifyTemplate),
        field<D>("inputRules", &D::inputRules, Required),
        field<D>("items", &D::items, Required),
    };
    return s;
}

const RecordSchema<UserReportNodeData>& UserReportNodeData::schema() {
    using D = UserReportNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        enabledField<D>(),
        startClockField<D>(),
        endClockField<D>(),
        field<D>("targetId", &D::targetId),
        field<D>("maxRecCount", &D::maxRecCount, Required),
        field<D>("agentName", &D::agentName, Required),
        field<D>("promptTemplate", &D::promptTemplate),
        field<D>("formatTemplate", &D::formatTemplate),
        field<D>("notifyTemplate", &D::notifyTemplate),
        field<D>("inputRules", &D::inputRules, Required),
        field<D>("items", &D::items, Required),
    };
    return s;
}

const RecordSchema<UserTodoNodeData>& UserTodoNodeData::schema() {
    using D = UserTodoNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        enabledField<D>(),
        startClockField<D>(),
        endClockField<D>(),
        field<D>("targetId", &D::targetId),
        field<D>("skipTaskCount", &D::skipTaskCount, Required),
        field<D>("maxGenCount", &D::maxGenCount, Required),
        field<D>("agentName", &D::agentName, Required),
        field<D>("promptTemplate", &D::promptTemplate),
        field<D>("formatTemplate", &D::formatTemplate),
        field<D>("notifyTemplate", &D::notifyTemplate),
        field<D>("inputRules", &D::inputRules, Required),
        field<D>("items", &D::items, Required),
    };
    return s;
}

const RecordSchema<TaskDistributeNodeData>& TaskDistributeNodeData::schema() {
    using D = TaskDistributeNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        enabledField<D>(),
        startClockField<D>(),
        endClockField<D>(),
        field<D>("targetId", &D::targetId),
        field<D>("tableType", &D::tableType),
        field<D>("modeType", &D::modeType, Required),
        field<D>("contentType", &D::contentType),
        field<D>("tmpId", &D::tmpId),
        field<D>("intro", &D::intro),
        field<D>("img", &D::img),
        field<D>("minutes", &D::minutes),
    };
    return s;
}

const RecordSchema<TaskDistributeUserData>& TaskDistributeUserData::schema() {
    using R = TaskDistributeUserData;
    static const RecordSchema<R> s{
        field<R>("text", &R::text),
        field<R>("dateTime", &R::dateTime),
        field<R>("jsonId", &R::jsonId),
        field<R>("img", &R::img),
        field<R>("startTime", &R::startTime),
        field<R>("endTime", &R::endTime),
        field<R>("targetId", &R::targetId),
        field<R>("nodeId", &R::nodeId, Required),
        field<R>("nodeType", &R::nodeType, Required),
        field<R>("tableType", &R::tableType),
        field<R>("modeType", &R::modeType, Required),
        field<R>("contentType", &R::contentType),
        field<R>("tmpId", &R::tmpId),
        field<R>("intro", &R::intro),
        field<R>("minutes", &R::minutes),
    };
    return s;
}

Json TaskDistributeUserData::toJson() const {
    return schema().write(*this);
}

QColor TaskDistributeUserData::color() const {
    return targetId > 0 ? QColor::fromRgba(0xFF009688) : DisplayColors::grey();
}

void TaskDistributeUserData::registerKind(UserDataFactory& factory) {
    for (const char* table : {"content_card", "quiz_card", "interview_card", "tools_card"}) {
        factory.registerKind<TaskDistributeUserData>(QString::fromLatin1(table));
    }
}

}  // namespace qd::models
