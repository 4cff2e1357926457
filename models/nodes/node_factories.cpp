#include "models/nodes/node_factories.h"

#include "models/nodes/control_node_data.h"
#include "models/nodes/nav_node_data.h"
#include "models/nodes/question_node_data.h"
#include "models/nodes/raw_node_data.h"

#include <QHash>

#include <functional>

namespace qd::models {

using namespace framework;

namespace {

using Reader = NodeDataPtr (*)(const Json&);

template <class D>
NodeDataPtr read(const Json& json) {
    return std::make_shared<D>(framework::fromJson<D>(json));
}

// Codes of the studio factory whose classes keep their object as read (see RawNodeData).
constexpr qint64 kStudioCodes[] = {106, 107, 354, 436, 473, 474, 476, 478, 657, 660,
                                   661, 662, 663, 664, 769, 814, 880, 881, 1200};

const QHash<qint64, Reader>& flowReaders() {
    static const QHash<qint64, Reader> table{
        {101, &read<TextNodeData>},      {142, &read<TextNodeData>},        {115, &read<StartNodeData>},
        {116, &read<EndNodeData>},       {140, &read<BreathNodeData>},      {156, &read<RestingNodeData>},
        {200, &read<SelectNodeData>},    {201, &read<InputNodeData>},       {204, &read<DatepickerNodeData>},
        {206, &read<SliderNodeData>},    {209, &read<QuizRadioNodeData>},   {212, &read<ArithmeticNodeData>},
        {213, &read<QuizFillNodeData>},  {302, &read<FunNodeData>},         {308, &read<QuizSettleNodeData>},
        {326, &read<NavToolsNodeData>},  {327, &read<NavCategoryNodeData>}, {328, &read<FinishNodeData>},
        {330, &read<NavQuizNodeData>},   {334, &read<QuizGuideNodeData>},   {351, &read<DimsReportNodeData>},
        {469, &read<PsyReportNodeData>},
    };
    return table;
}

const QHash<qint64, Reader>& matrixReaders() {
    static const QHash<qint64, Reader> table{
        {140, &read<BreathNodeData>},     {200, &read<SelectNodeData>},    {201, &read<InputNodeData>},
        {204, &read<DatepickerNodeData>}, {206, &read<SliderNodeData>},    {207, &read<QuizSliderNodeData>},
        {208, &read<QuizSelectNodeData>}, {209, &read<QuizRadioNodeData>},
    };
    return table;
}

}  // namespace

NodeDataPtr studioNodeData(const Json& json) {
    const qint64 code = factoryNodeType(json);
    for (qint64 known : kStudioCodes) {
        if (known == code) {
            return std::make_shared<RawNodeData>(RawNodeData::fromJson(json));
        }
    }
    return read<BaseNodeData>(json);
}

NodeDataPtr flowNodeData(const Json& json) {
    if (!json.is_object() || !json.contains("nodeType")) {
        return nullptr;
    }
    const Reader reader = flowReaders().value(factoryNodeType(json), nullptr);
    return reader ? reader(json) : nullptr;
}

NodeDataPtr matrixCellNodeData(qint64 nodeType, const Json& json) {
    const Reader reader = matrixReaders().value(nodeType, nullptr);
    return reader ? reader(json) : nullptr;
}

bool isFlowNodeType(qint64 nodeType) {
    return flowReaders().contains(nodeType);
}

}  // namespace qd::models
