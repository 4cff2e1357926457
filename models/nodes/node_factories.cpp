#include "models/nodes/node_factories.h"

#include "models/nodes/agent_node_data.h"
#include "models/nodes/control_node_data.h"
#include "models/nodes/journey_node_data.h"
#include "models/nodes/nav_node_data.h"
#include "models/nodes/question_node_data.h"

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

const QHash<qint64, Reader>& studioReaders() {
    static const QHash<qint64, Reader> table{
        {106, &read<AudioInfoData>},          {107, &read<VideoInfoData>},
        {354, &read<PromptSendNodeData>},     {436, &read<CopilotConfigNodeData>},
        {473, &read<AgentSuperNodeData>},     {474, &read<AgentSidecarNodeData>},
        {476, &read<AgentCanvasNodeData>},    {478, &read<AgentGroupNodeData>},
        {657, &read<TaskDistributeNodeData>}, {660, &read<UserTodoNodeData>},
        {661, &read<JourneyNodeData>},        {662, &read<MultiDistributeNodeData>},
        {663, &read<UserReportNodeData>},     {664, &read<JourneyNodeData>},
        {769, &read<WorkbenchNodeData>},      {814, &read<DataGenerateNodeData>},
        {880, &read<ContentRecNodeData>},     {881, &read<ContentGenNodeData>},
        {1200, &read<BabelAgentNodeData>},
    };
    return table;
}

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
    const Reader reader = studioReaders().value(factoryNodeType(json), &read<BaseNodeData>);
    return reader(json);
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
