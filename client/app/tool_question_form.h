#pragma once

#include "framework/ui/widgets/box/decorated_box.h"
#include "tessary/core/tool/tool_dialog_service.h"

#include <QList>
#include <QPointer>

class QAbstractButton;

namespace qd::client {

// The agent loop's question as a dialog of the UI kit: an orange warning icon and the title, the
// lines (bold where asked), and the buttons in order, the primary one filled. A button closes the
// dialog with its id.
class ToolQuestionForm : public framework::DecoratedBox {
    Q_OBJECT

public:
    explicit ToolQuestionForm(const tessary::ToolDialogRequest& request, QWidget* parent = nullptr);

    const QList<QAbstractButton*>& buttons() const { return buttons_; }

private:
    QList<QAbstractButton*> buttons_;
};

// Answers the agent loop's questions with the form, modal over the window.
class DialogToolQuestions : public tessary::ToolDialogService {
public:
    explicit DialogToolQuestions(QWidget* window) : window_(window) {}

    // Raises when there is no window to show the form over.
    QCoro::Task<std::optional<QString>> ask(tessary::ToolDialogRequest request) override;

private:
    QPointer<QWidget> window_;
};

}  // namespace qd::client
