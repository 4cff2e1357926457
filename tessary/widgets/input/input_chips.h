#pragma once

#include "framework/core/observable.h"
#include "tessary/core/agent/models/agent.h"
#include "tessary/widgets/input/input_triggers.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace qd::models {
struct HarnessAgentPolicy;
}

namespace qd::framework {
class PaintedButton;
class ProgressCircle;
}  // namespace qd::framework

namespace qd::tessary {

class AgentExecutionStore;

// The picked skills and files above the chat input, wrapping onto further lines; the close mark
// of a pill reports it for removal.
class ContextPillsBar : public QWidget {
    Q_OBJECT

public:
    ContextPillsBar(QList<InputContext> pills, std::function<void(const InputContext&)> onRemove,
                    QWidget* parent = nullptr);
    // For tests: presses the close mark of pill `index`.
    void pressClose(int index);
    // The material icon of a pill kind: folder, sparkle or file.
    static QString iconOf(const QString& kind);

private:
    QList<InputContext> pills_;
    std::function<void(const InputContext&)> onRemove_;
};

// The agent chip of the input toolbar: robot and the selected agent's name, or in auto mode a
// green chip with the agent auto mode picked last and an "AUTO" badge. Compact: the icon alone.
class AgentSelectorChip : public QWidget {
    Q_OBJECT

public:
    AgentSelectorChip(AgentExecutionStore& store, std::function<void()> onTap, bool compact,
                      QWidget* parent = nullptr);
    QString label() const { return label_; }
    bool isAutoLook() const { return auto_; }
    // The label of the chip for the store's state.
    static QString labelFor(const AgentExecutionStore& store);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuild();

    QPointer<AgentExecutionStore> store_;
    std::function<void()> onTap_;
    bool compact_;
    QString label_;
    bool auto_ = false;
    framework::Subscription subscription_;
};

// One agent of the agent sheet.
class AgentListItem : public QWidget {
    Q_OBJECT

public:
    AgentListItem(const AgenticAgent& agent, bool selected, bool autoMode,
                  const std::optional<models::HarnessAgentPolicy>& policy, std::function<void()> onTap,
                  QWidget* parent = nullptr);
    QString displayName() const { return name_; }
    QString iconName() const { return icon_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString name_;
    QString icon_;
    std::function<void()> onTap_;
};

// The material icon drawn for a named icon of the shared icon table; the robot for unknown ones.
QString resIconMaterialName(const std::optional<QString>& name);

// The model chip: a small square with the model icon.
class ModelSelectorChip : public QWidget {
    Q_OBJECT

public:
    explicit ModelSelectorChip(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
};

// Send (a rounded square in the primary colour) or, while the agent generates, stop (a circle in
// the error colour with a spinning ring).
class SendButton : public QWidget {
    Q_OBJECT

public:
    SendButton(std::function<void()> onSend, std::function<void()> onStop, QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    void press();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuild();

    bool busy_ = false;
    std::function<void()> onSend_;
    std::function<void()> onStop_;
    QWidget* body_ = nullptr;
};

}  // namespace qd::tessary
