#include "models/nodes/agent_node_data.h"

#include "models/nodes/node_fields.h"

namespace qd::models {

using namespace framework;
namespace nf = node_fields;

const RecordSchema<AgentFlowItemData>& AgentFlowItemData::schema() {
    using D = AgentFlowItemData;
    static const RecordSchema<D> s{
        field("id", &D::id),
        field("jsonId", &D::jsonId, Required),
        field("name", &D::name, Required),
        field("agentName", &D::agentName),
        field("icon", &D::icon, Required),
        field("prompt", &D::prompt, Required),
        field("description", &D::description, Required),
        field("alias", &D::alias, Required),
        field("type", &D::type, Required),
        field("flowType", &D::flowType, Required),
        field("chats", &D::chats),
        field("agents", &D::agents),
        field("tmpId", &D::tmpId),
    };
    return s;
}

const RecordSchema<MapConfigNodeData>& MapConfigNodeData::schema() {
    using D = MapConfigNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("key", &D::key, Required),
        field("packageUrl", &D::packageUrl, Required),
        field("version", &D::version, Required),
    };
    return s;
}

const RecordSchema<PackageConfigNodeData>& PackageConfigNodeData::schema() {
    using D = PackageConfigNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("language", &D::language, Required),
        field("img", &D::img, Required),
        field("description", &D::description, Required),
    };
    return s;
}

const RecordSchema<ProviderConfigNodeData>& ProviderConfigNodeData::schema() {
    using D = ProviderConfigNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("config", &D::config, Required),
        field("options", &D::options, Required),
    };
    return s;
}

const RecordSchema<ConfigDeptNodeData>& ConfigDeptNodeData::schema() {
    using D = ConfigDeptNodeData;
    static const RecordSchema<D> s{nf::text<D>(), nf::nodeId<D>(), nf::nodeType<D>(),
                                   field("deptId", &D::deptId, Required)};
    return s;
}

const RecordSchema<PermissionFunNodeData>& PermissionFunNodeData::schema() {
    using D = PermissionFunNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("code", &D::code, Required),
        field("description", &D::description),
        field("funType", &D::funType, Required),
    };
    return s;
}

const RecordSchema<PermissionModuleNodeData>& PermissionModuleNodeData::schema() {
    using D = PermissionModuleNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("code", &D::code, Required),
        field("description", &D::description),
        field("jsonId", &D::jsonId, Required),
        field("funType", &D::funType, Required),
        field("functions", &D::functions),
    };
    return s;
}

const RecordSchema<PermissionNodeData>& PermissionNodeData::schema() {
    using D = PermissionNodeData;
    static const RecordSchema<D> s{
        field("isModule", &D::isModule, Required), field("text", &D::text, Required),
        field("code", &D::code, Required),         field("funType", &D::funType),
        field("description", &D::description),     field("children", &D::children, Required),
        field("checked", &D::checked, Required),
    };
    return s;
}

const RecordSchema<WorkbenchNodeData>& WorkbenchNodeData::schema() {
    using D = WorkbenchNodeData;
    static const RecordSchema<D> s{nf::text<D>(), nf::nodeId<D>(), nf::nodeType<D>(),
                                   field("flows", &D::flows, Required)};
    return s;
}

const RecordSchema<BabelAgentNodeData>& BabelAgentNodeData::schema() {
    using D = BabelAgentNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("agentName", &D::agentName, Required),
        field("agentType", &D::agentType, Required),
    };
    return s;
}

namespace {

template <class D>
const RecordSchema<D>& contentAgentSchema() {
    static const RecordSchema<D> s{nf::text<D>(), nf::nodeId<D>(), nf::nodeType<D>(),
                                   field<D>("agentName", &D::agentName, Required)};
    return s;
}

}  // namespace

const RecordSchema<ContentGenNodeData>& ContentGenNodeData::schema() {
    return contentAgentSchema<ContentGenNodeData>();
}

const RecordSchema<ContentRecNodeData>& ContentRecNodeData::schema() {
    return contentAgentSchema<ContentRecNodeData>();
}

const RecordSchema<DataGenerateNodeData>& DataGenerateNodeData::schema() {
    using D = DataGenerateNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("prompt", &D::prompt, Required),
        field("role", &D::role, Required),
        field("ragCode", &D::ragCode),
        field("ragCount", &D::ragCount, Required),
        field("containProfile", &D::containProfile, Required),
        field("fields", &D::fields),
    };
    return s;
}

const RecordSchema<AgentGroupNodeData>& AgentGroupNodeData::schema() {
    using D = AgentGroupNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("sceneType", &D::sceneType, Required),
        field("flows", &D::flows, Required),
    };
    return s;
}

const RecordSchema<AgentCanvasNodeData>& AgentCanvasNodeData::schema() {
    using D = AgentCanvasNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("systemPrompt", &D::systemPrompt, Required),
        field("navCategories", &D::navCategories, Required),
    };
    return s;
}

const RecordSchema<AgentSidecarNodeData>& AgentSidecarNodeData::schema() {
    using D = AgentSidecarNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("systemPrompt", &D::systemPrompt, Required),
        field("roleName", &D::roleName, Required),
        field("model", &D::model, Required),
        field("temperature", &D::temperature, Required),
        field("rounds", &D::rounds, Required),
    };
    return s;
}

const RecordSchema<AgentSuperNodeData>& AgentSuperNodeData::schema() {
    using D = AgentSuperNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("systemPrompt", &D::systemPrompt, Required),
        field("flows", &D::flows, Required),
    };
    return s;
}

const RecordSchema<CopilotConfigNodeData>& CopilotConfigNodeData::schema() {
    using D = CopilotConfigNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("decisionId", &D::decisionId, Required),
        field("ragScore", &D::ragScore, Required),
        field("cdBase", &D::cdBase, Required),
        field("cdFactor", &D::cdFactor, Required),
    };
    return s;
}

const RecordSchema<PromptSendNodeData>& PromptSendNodeData::schema() {
    using D = PromptSendNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("prompt", &D::prompt, Required),
        field("roleName", &D::roleName, Required),
        field("ragCodes", &D::ragCodes),
    };
    return s;
}

const RecordSchema<AgentAssistantNodeData>& AgentAssistantNodeData::schema() {
    using D = AgentAssistantNodeData;
    static const RecordSchema<D> s{nf::text<D>(), nf::nodeId<D>(), nf::nodeType<D>(),
                                   field("assistantId", &D::assistantId, Required),
                                   field("img", &D::img, Required)};
    return s;
}

const RecordSchema<CompareDatasetNodeData>& CompareDatasetNodeData::schema() {
    using D = CompareDatasetNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("code", &D::code, Required),
        field("tableName", &D::tableName, Required),
        field("description", &D::description, Required),
    };
    return s;
}

const RecordSchema<VideoInfoData>& VideoInfoData::schema() {
    using D = VideoInfoData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("img", &D::img, Required),
        field("url", &D::url, Required),
        field("contentId", &D::contentId, Required),
        field("showControls", &D::showControls),
        field("autoPlay", &D::autoPlay),
        field("looping", &D::looping),
        field("options", &D::options, Required),
    };
    return s;
}

const RecordSchema<AudioInfoData>& AudioInfoData::schema() {
    using D = AudioInfoData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("img", &D::img, Required),
        field("url", &D::url, Required),
        field("audioType", &D::audioType, Required),
        field("contentId", &D::contentId, Required),
        field("options", &D::options, Required),
    };
    return s;
}

const RecordSchema<PdfInfoData>& PdfInfoData::schema() {
    using D = PdfInfoData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("img", &D::img, Required),
        field("url", &D::url, Required),
        field("contentId", &D::contentId, Required),
        field("options", &D::options, Required),
    };
    return s;
}

}  // namespace qd::models
