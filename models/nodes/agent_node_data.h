#pragma once

#include "framework/models/navigation/nav_category.h"
#include "framework/models/navigation/option_item.h"
#include "models/nodes/base_node_data.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// Configuration items, permission items and the agent and media nodes of studio templates. The
// template editor writes the fields marked "edited" straight back into the node.
namespace qd::models {

// One agent flow offered by a workbench, agent group or super agent node.
struct AgentFlowItemData {
    qint64 id = 0;
    qint64 jsonId = 0;
    QString name;
    QString agentName;
    QString icon;
    QString prompt;
    QString description;
    QString alias;
    qint64 type = 0;
    qint64 flowType = 0;
    QList<framework::OptionItem> chats;
    QList<framework::OptionItem> agents;
    qint64 tmpId = 0;

    static const framework::RecordSchema<AgentFlowItemData>& schema();
    // "<jsonId>_<tmpId>": how the template editor names a template flow.
    QString templateFlowId() const { return QStringLiteral("%1_%2").arg(jsonId).arg(tmpId); }
};

class MapConfigNodeData : public NodeData<MapConfigNodeData> {
public:
    QString key;
    QString packageUrl;
    qint64 version = 0;
    static const framework::RecordSchema<MapConfigNodeData>& schema();
};

class PackageConfigNodeData : public NodeData<PackageConfigNodeData> {
public:
    qint64 language = 0;
    QString img;
    QString description;
    static const framework::RecordSchema<PackageConfigNodeData>& schema();
};

class ProviderConfigNodeData : public NodeData<ProviderConfigNodeData> {
public:
    QString config;  // the merchant's provider definitions as JSON text
    QList<framework::OptionItem> options;
    static const framework::RecordSchema<ProviderConfigNodeData>& schema();
};

class ConfigDeptNodeData : public NodeData<ConfigDeptNodeData> {
public:
    qint64 deptId = 0;
    static const framework::RecordSchema<ConfigDeptNodeData>& schema();
};

class PermissionFunNodeData : public NodeData<PermissionFunNodeData> {
public:
    QString code;
    std::optional<QString> description;
    qint64 funType = 0;
    static const framework::RecordSchema<PermissionFunNodeData>& schema();
};

class PermissionModuleNodeData : public NodeData<PermissionModuleNodeData> {
public:
    QString code;
    std::optional<QString> description;
    qint64 jsonId = 0;
    qint64 funType = 0;
    std::optional<QList<PermissionFunNodeData>> functions;
    static const framework::RecordSchema<PermissionModuleNodeData>& schema();
};

// A node of a permission tree (not node data); `checked` is toggled by the tree editor.
struct PermissionNodeData {
    bool isModule = false;
    QString text;
    QString code;
    std::optional<qint64> funType;
    std::optional<QString> description;
    std::vector<PermissionNodeData> children;
    bool checked = false;
    static const framework::RecordSchema<PermissionNodeData>& schema();
};

// 769
class WorkbenchNodeData : public NodeData<WorkbenchNodeData> {
public:
    QList<AgentFlowItemData> flows;
    static const framework::RecordSchema<WorkbenchNodeData>& schema();
};

// 1200
class BabelAgentNodeData : public NodeData<BabelAgentNodeData> {
public:
    QString agentName;     // edited
    qint64 agentType = 0;  // edited
    static const framework::RecordSchema<BabelAgentNodeData>& schema();
};

// 881 and 880 share one writer.
template <class D>
class ContentAgentNodeData : public NodeData<D> {
public:
    QString agentName;
};
class ContentGenNodeData : public ContentAgentNodeData<ContentGenNodeData> {
public:
    static const framework::RecordSchema<ContentGenNodeData>& schema();
};
class ContentRecNodeData : public ContentAgentNodeData<ContentRecNodeData> {
public:
    static const framework::RecordSchema<ContentRecNodeData>& schema();
};

// 814
class DataGenerateNodeData : public NodeData<DataGenerateNodeData> {
public:
    QString prompt;  // edited
    QString role;
    std::optional<QString> ragCode;
    qint64 ragCount = 0;
    bool containProfile = false;
    std::optional<QList<framework::OptionItem>> fields;
    static const framework::RecordSchema<DataGenerateNodeData>& schema();
};

// 478
class AgentGroupNodeData : public NodeData<AgentGroupNodeData> {
public:
    qint64 sceneType = 0;
    QList<AgentFlowItemData> flows;
    static const framework::RecordSchema<AgentGroupNodeData>& schema();
};

// 476
class AgentCanvasNodeData : public NodeData<AgentCanvasNodeData> {
public:
    QString systemPrompt;  // edited
    QList<framework::NavCategory> navCategories;
    static const framework::RecordSchema<AgentCanvasNodeData>& schema();
};

// 474
class AgentSidecarNodeData : public NodeData<AgentSidecarNodeData> {
public:
    QString systemPrompt;  // edited
    QString roleName;
    QString model;
    double temperature = 0.0;
    qint64 rounds = 0;
    static const framework::RecordSchema<AgentSidecarNodeData>& schema();
};

// 473
class AgentSuperNodeData : public NodeData<AgentSuperNodeData> {
public:
    QString systemPrompt;  // edited
    QList<AgentFlowItemData> flows;
    static const framework::RecordSchema<AgentSuperNodeData>& schema();
};

// 436
class CopilotConfigNodeData : public NodeData<CopilotConfigNodeData> {
public:
    qint64 decisionId = 0;  // edited
    double ragScore = 0.0;
    qint64 cdBase = 0;
    double cdFactor = 0.0;
    static const framework::RecordSchema<CopilotConfigNodeData>& schema();
};

// 354
class PromptSendNodeData : public NodeData<PromptSendNodeData> {
public:
    QString prompt;                   // edited
    QString roleName;                 // edited
    std::optional<QString> ragCodes;  // edited
    static const framework::RecordSchema<PromptSendNodeData>& schema();
};

// The agent description an agent-change message carries (no code of its own).
class AgentAssistantNodeData : public NodeData<AgentAssistantNodeData> {
public:
    QString assistantId;
    QString img;
    static const framework::RecordSchema<AgentAssistantNodeData>& schema();
};

// One dataset of a model-output comparison.
class CompareDatasetNodeData : public NodeData<CompareDatasetNodeData> {
public:
    QString code;
    QString tableName;
    QString description;
    static const framework::RecordSchema<CompareDatasetNodeData>& schema();
};

// 107
class VideoInfoData : public NodeData<VideoInfoData> {
public:
    QString img;
    QString url;
    qint64 contentId = 0;
    bool showControls = true;
    bool autoPlay = true;
    bool looping = true;
    QList<framework::OptionItem> options;
    static const framework::RecordSchema<VideoInfoData>& schema();
};

// 106
class AudioInfoData : public NodeData<AudioInfoData> {
public:
    QString img;
    QString url;
    qint64 audioType = 0;
    qint64 contentId = 0;
    QList<framework::OptionItem> options;
    static const framework::RecordSchema<AudioInfoData>& schema();
};

// A document card's node data.
class PdfInfoData : public NodeData<PdfInfoData> {
public:
    QString img;
    QString url;
    qint64 contentId = 0;
    QList<framework::OptionItem> options;
    static const framework::RecordSchema<PdfInfoData>& schema();
};

}  // namespace qd::models
