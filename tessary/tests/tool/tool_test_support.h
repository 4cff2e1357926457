#pragma once

#include "framework/core/json.h"
#include "tessary/core/permission/permission_ruleset.h"
#include "tessary/core/tool/tool_confirmation.h"
#include "tessary/core/tool/tool_context.h"
#include "tessary/core/tool/tool_execution_result.h"
#include "tessary/core/tool/tool_manager.h"
#include "testing/fake_clock.h"
#include "testing/run_task.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace qd::tessary::tooltest {

using framework::Json;

// A temporary folder with helpers to lay out files.
class TempTree {
public:
    TempTree() { dir_.setAutoRemove(true); }
    QString path() const { return QFileInfo(dir_.path()).canonicalFilePath(); }
    QString file(const QString& relative) const { return QDir(path()).filePath(relative); }
    QString write(const QString& relative, const QByteArray& content) const {
        const QString target = file(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly)) {
            throw std::runtime_error("cannot write test file");
        }
        out.write(content);
        return target;
    }
    QByteArray read(const QString& relative) const {
        QFile in(file(relative));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(file(relative)); }

private:
    QTemporaryDir dir_;
};

// Answers "ask" questions with a fixed answer and remembers them.
class ScriptedConfirmation : public ToolConfirmation {
public:
    explicit ScriptedConfirmation(bool answer) : answer_(answer) {}
    QCoro::Task<bool> confirm(PermissionPrompt prompt) override {
        prompts.append(prompt);
        co_return answer_;
    }
    QList<PermissionPrompt> prompts;

private:
    bool answer_;
};

inline PermissionRuleset allowEverything() {
    return PermissionRuleset::fromConfig(Json{{"*", "allow"}});
}

// A manager working in `directory` that allows every operation.
struct ManagerFixture {
    test::FakeClock clock;
    ToolManager manager{clock};

    explicit ManagerFixture(const QString& directory, bool allowAll = true) {
        manager.updateWorkingDirectory(directory);
        if (allowAll) {
            manager.setPermissionRuleset(allowEverything());
        }
    }

    ToolExecutionResult run(const QString& tool, const Json& params, ToolContext context = {}) {
        context.toolName = tool;
        return test::runTask(manager.executeTool(tool, params, context), 30000);
    }
};

inline QString extraText(const ToolExecutionResult& result, const char* key) {
    const Json& value = result.metadata.extra[key];
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

}  // namespace qd::tessary::tooltest
