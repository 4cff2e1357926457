#pragma once

#include "framework/core/json.h"
#include "framework/core/observable.h"
#include "tessary/core/routine/agentic_routine.h"
#include "tessary/core/skills/skill_info.h"

#include <QHash>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace qd::tessary {

class ResourceRegistryStore;

// "SKILL TEST PANEL": runs one skill directly, outside a conversation. The user picks a skill, fills
// the routine's parameters and optional context and runs it through the routine executor; the run
// passes the same permission rules and confirmations as a tool call. A failure shows in a banner.
class SkillTestPanel : public QWidget {
    Q_OBJECT

public:
    explicit SkillTestPanel(const QString& skillName, QWidget* parent = nullptr);
    ~SkillTestPanel() override;

    // Opens the panel as a dialog over the window of `context` (a press outside closes it) and
    // returns at once.
    static SkillTestPanel* show(QWidget* context, const QString& skillName);

    // A routine made from a skill: its name as id and name, its description and allowed tools, a
    // user routine without parameters.
    static AgenticRoutine synthesize(const SkillInfo& skill);

    void selectSkill(const SkillInfo& skill);
    // The routine's parameter values, and the trimmed context under "context" when not empty.
    framework::Json collectParams() const;
    QCoro::Task<> run();

    const std::optional<SkillInfo>& selectedSkill() const { return selected_; }
    const std::optional<AgenticRoutine>& routine() const { return routine_; }
    bool isRunning() const { return running_; }
    const std::optional<framework::Json>& result() const { return result_; }
    const std::optional<QString>& errorText() const { return error_; }
    QPlainTextEdit* contextField() const { return context_; }
    QPushButton* runButton() const { return runButton_; }
    void setParameterText(const QString& name, const QString& value) { paramTexts_[name] = value; }
    void setParameterFlag(const QString& name, bool value) { paramFlags_[name] = value; }

signals:
    void runFinished();

private:
    void resolveRoutine();
    void initControllers();
    void disposeParamControllers();
    void rebuild();
    QWidget* buildSelector();
    QWidget* buildDetails();

    std::shared_ptr<ResourceRegistryStore> registryStore_;
    std::optional<SkillInfo> selected_;
    std::optional<AgenticRoutine> routine_;
    QHash<QString, QString> paramTexts_;
    QHash<QString, bool> paramFlags_;
    bool running_ = false;
    std::optional<framework::Json> result_;
    std::optional<QString> error_;

    QVBoxLayout* top_ = nullptr;
    QWidget* topBody_ = nullptr;
    QVBoxLayout* bottom_ = nullptr;
    QWidget* bottomBody_ = nullptr;
    QPlainTextEdit* context_ = nullptr;
    QPushButton* runButton_ = nullptr;
    framework::Subscription skillsSubscription_;
};

}  // namespace qd::tessary
