#include "tessary/core/vfs/vfs_context_manager.h"

#include "framework/core/errors.h"
#include "tessary/core/logging.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/core/vfs/vfs_prompt_builder.h"

#include <QFileInfo>

namespace qd::tessary {

namespace {

const char kIntroduction[] = R"(## 虚拟文件系统

你正在一个虚拟文件系统 (VFS) 中工作。所有文件路径必须使用虚拟路径格式，不要使用物理路径。

### 虚拟路径格式

| 格式 | 说明 | 示例 |
|------|------|------|
| `workspace://` | 当前工作区根目录 | `workspace://artifacts/report.md` |
| `external://<id>/` | 外部目录 | `external://documents/reference.pdf` |
| `temp://` | 临时文件目录 | `temp://cache.tmp` |
| `skill://<name>/` | 技能资源目录（说明文件固定为 SKILL.md） | `skill://clinical/SKILL.md` |

### 重要规则

1. **所有文件操作必须使用虚拟路径** - 不要使用 `/Users/...` 或 `C:\...` 等物理路径
2. **输入目录只读** - `workspace://inbox/` 是只读的，不可写入
3. **输出写入 artifacts** - AI 生成的内容应写入 `workspace://artifacts/`
4. **路径格式正确** - 确保路径格式为 `scheme://path/to/file.ext`
)";

const char kWorkspaceDescription[] = R"(### 工作区结构

工作区根路径: `workspace://`

#### 预留目录

| 虚拟路径 | 权限 | 用途 |
|----------|------|------|
| `workspace://inbox/` | 只读 | 外部同步或用户上传的输入资料，包含患者档案、检查报告、历史记录等 |
| `workspace://artifacts/` | 读写 | AI 生成的输出文件，包括分析报告、摘要、建议等 |
| `workspace://config/` | 读写 | 配置文件目录，存储用户偏好和系统设置 |
| `workspace://cache/` | 读写 | 临时缓存目录，用于存储临时文件 |

)";

}  // namespace

QString VFSPromptBuilder::buildWorkspaceDescription() const {
    return QString::fromUtf8(kWorkspaceDescription);
}

QString VFSPromptBuilder::buildExternalDirectoriesDescription() const {
    if (context_.getExternalDirs().isEmpty()) {
        return {};
    }
    QString text = QStringLiteral("#### 外部目录\n\n以下是用户授权访问的外部目录：\n\n");
    for (const VfsExternalDirectory& dir : context_.getExternalDirs()) {
        text +=
            QStringLiteral("- `external://%1/` (%2) - %3\n")
                .arg(dir.id, dir.readOnly ? QStringLiteral("只读") : QStringLiteral("读写"), dir.description);
    }
    return text + u'\n';
}

VFSContextManager::VFSContextManager() = default;
VFSContextManager::~VFSContextManager() = default;

std::shared_ptr<VFSContext> VFSContextManager::initializeForSession(const QString& sessionId,
                                                                    const QString& workspacePath) {
    qCInfo(lcTessary).noquote() << "Initializing VFS for session: " + sessionId;
    qCInfo(lcTessary).noquote() << "Workspace path: " + workspacePath;
    if (!QFileInfo(workspacePath).isDir()) {
        if (!makePrivateDirectories(workspacePath)) {
            throw framework::IoError(QStringLiteral("Cannot create the workspace folder"), workspacePath);
        }
        qCInfo(lcTessary).noquote() << "Created workspace directory: " + workspacePath;
    }
    VFSPolicy policy;
    policy.inboxWritable = false;
    policy.maxFileSize = 52428800;
    context_ = std::make_shared<VFSContext>(sessionId, std::move(policy), workspacePath);
    context_->initialize();
    builder_ = std::make_unique<VFSPromptBuilder>(*context_);
    qCInfo(lcTessary).noquote() << "✅ VFS initialized for session: " + sessionId;
    return context_;
}

QString VFSContextManager::getAIPromptExtension() const {
    if (!builder_) {
        qCWarning(lcTessary) << "Cannot generate AI prompt: VFS not initialized";
        return {};
    }
    return QString::fromUtf8(kIntroduction) + u'\n' + builder_->buildWorkspaceDescription() + u'\n' +
           builder_->buildExternalDirectoriesDescription() + u'\n';
}

bool VFSContextManager::isInitialized() const {
    return context_ && context_->isInitialized();
}

void VFSContextManager::dispose() {
    if (context_) {
        context_->dispose();
    }
    builder_.reset();
    context_.reset();
    qCInfo(lcTessary) << "VFS context disposed";
}

}  // namespace qd::tessary
