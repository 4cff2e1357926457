#include "models/nodes/control_node_data.h"

#include "models/nodes/node_fields.h"

#include <QRandomGenerator>

#include <algorithm>

namespace qd::models {

using namespace framework;
namespace nf = node_fields;

namespace {

enum class BreathPhase { Inhale, Hold, Exhale };

BreathPhase phaseOf(const QString& type) {
    if (type == u"hold") {
        return BreathPhase::Hold;
    }
    if (type == u"exhale") {
        return BreathPhase::Exhale;
    }
    return BreathPhase::Inhale;
}

// A hold keeps the lung full after an inhale (or a stage of unknown type), empty otherwise.
bool holdsFull(const BreathStageData* previous) {
    if (!previous) {
        return false;
    }
    return previous->type != u"hold" && previous->type != u"exhale";
}

}  // namespace

const RecordSchema<TextNodeData>& TextNodeData::schema() {
    using D = TextNodeData;
    static const RecordSchema<D> s{nf::text<D>(), nf::nodeId<D>(), nf::nodeType<D>()};
    return s;
}

const RecordSchema<EndNodeData>& EndNodeData::schema() {
    using D = EndNodeData;
    static const RecordSchema<D> s{nf::text<D>(), nf::nodeId<D>(), nf::nodeType<D>()};
    return s;
}

const RecordSchema<FinishNodeData>& FinishNodeData::schema() {
    using D = FinishNodeData;
    static const RecordSchema<D> s{nf::text<D>(), nf::nodeId<D>(), nf::nodeType<D>()};
    return s;
}

const RecordSchema<StartNodeData>& StartNodeData::schema() {
    using D = StartNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("theme", &D::theme),
        field("executeMode", &D::executeMode),
    };
    return s;
}

const RecordSchema<FunNodeData>& FunNodeData::schema() {
    using D = FunNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("targetId", &D::targetId, Required),
        field("targetValue", &D::targetValue, Required),
        field("operator", &D::operator_, Required),
    };
    return s;
}

const RecordSchema<BreathStageData>& BreathStageData::schema() {
    using D = BreathStageData;
    static const RecordSchema<D> s{
        field("type", &D::type, Required),
        field("position", &D::position, Required),
        field("seconds", &D::seconds, Required),
        field("milliseconds", &D::milliseconds, Required),
    };
    return s;
}

double BreathStageData::tweenBegin(const BreathStageData* previous) const {
    switch (phaseOf(type)) {
        case BreathPhase::Inhale:
            return 1;
        case BreathPhase::Exhale:
            return 2;
        case BreathPhase::Hold:
            return holdsFull(previous) ? 2 : 1;
    }
    return 1;
}

double BreathStageData::tweenEnd(const BreathStageData* previous) const {
    switch (phaseOf(type)) {
        case BreathPhase::Inhale:
            return 2;
        case BreathPhase::Exhale:
            return 1;
        case BreathPhase::Hold:
            return holdsFull(previous) ? 2 : 1;
    }
    return 1;
}

double BreathStageData::opacityBegin(const BreathStageData* previous) const {
    return tweenBegin(previous) == 2 ? 1.0 : 0.4;
}

double BreathStageData::opacityEnd(const BreathStageData* previous) const {
    return tweenEnd(previous) == 2 ? 1.0 : 0.4;
}

const RecordSchema<BreathNodeData>& BreathNodeData::schema() {
    using D = BreathNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        nf::marks<D>(),
        field("key", &D::key),
        field("backgroundColor", &D::backgroundColor, Required),
        field("img", &D::img, Required),
        field("steps", &D::steps, Required),
        field("seconds", &D::seconds, Required),
    };
    return s;
}

const RecordSchema<RestingNodeData>& RestingNodeData::schema() {
    using D = RestingNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        nf::marks<D>(),
        field("img", &D::img, Required),
        field("seconds", &D::seconds, Required),
    };
    return s;
}

const RecordSchema<RangeItemData>& RangeItemData::schema() {
    static const RecordSchema<RangeItemData> s{
        field("start", &RangeItemData::start, Required),
        field("end", &RangeItemData::end, Required),
    };
    return s;
}

qint64 RangeItemData::random() const {
    const qint64 low = std::min(start, end);
    const qint64 high = std::max(start, end);
    return QRandomGenerator::global()->bounded(low, high + 1);
}

const RecordSchema<ArithmeticNodeData>& ArithmeticNodeData::schema() {
    using D = ArithmeticNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        nf::marks<D>(),
        field("left", &D::left, Required),
        field("right", &D::right, Required),
        field("operator", &D::operator_, Required),
        field("totalTimer", &D::totalTimer, Required),
        field("totalSeconds", &D::totalSeconds, Required),
        field("perSeconds", &D::perSeconds, Required),
    };
    return s;
}

const RecordSchema<DimsReportNodeData>& DimsReportNodeData::schema() {
    using D = DimsReportNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("jsonId", &D::jsonId, Required),
        field("img", &D::img, Required),
        field("dims", &D::dims, Required),
        field("options", &D::options),
    };
    return s;
}

const RecordSchema<PsyReportNodeData>& PsyReportNodeData::schema() {
    using D = PsyReportNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("reportType", &D::reportType, Required),
        field("duration", &D::duration, Required),
        field("options", &D::options),
    };
    return s;
}

const RecordSchema<DeviceSettingNodeData>& DeviceSettingNodeData::schema() {
    using D = DeviceSettingNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        nf::marks<D>(),
        field("deviceType", &D::deviceType, Required),
        field("editable", &D::editable, Required),
        field("revert", &D::revert, Required),
        field("options", &D::options, Required),
    };
    return s;
}

const RecordSchema<DataVisualNodeData>& DataVisualNodeData::schema() {
    using D = DataVisualNodeData;
    static const RecordSchema<D> s{nf::text<D>(), nf::nodeId<D>(), nf::nodeType<D>(),
                                   field("visualType", &D::visualType, Required),
                                   field("img", &D::img, Required)};
    return s;
}

const RecordSchema<ActivityCreateNodeData>& ActivityCreateNodeData::schema() {
    using D = ActivityCreateNodeData;
    static const RecordSchema<D> s{nf::text<D>(),
                                   nf::nodeId<D>(),
                                   nf::nodeType<D>(),
                                   field("custom", &D::custom, Required),
                                   field("icon", &D::icon, Required),
                                   field("variable", &D::variable, Required),
                                   field("explain", &D::explain),
                                   field("categories", &D::categories, Required)};
    return s;
}

const RecordSchema<RecordItemData>& RecordItemData::schema() {
    static const RecordSchema<RecordItemData> s{
        field("nodeId", &RecordItemData::nodeId, Required),
        field("text", &RecordItemData::text, Required),
        field("content", &RecordItemData::content, Required),
    };
    return s;
}

}  // namespace qd::models
