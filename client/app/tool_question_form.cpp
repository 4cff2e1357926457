#include "client/app/tool_question_form.h"

#include "framework/core/errors.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/buttons/painted_button.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qd::client {

ToolQuestionForm::ToolQuestionForm(const tessary::ToolDialogRequest& request, QWidget* parent)
    : DecoratedBox(nullptr, parent) {
    const QColor accent = framework::dialogAccent(framework::DialogType::warning);
    const QColor textColor = framework::currentTheme().dialog.content.color;
    auto* body = new QWidget;
    QVBoxLayout* column =
        framework::dialogColumnWithHead(body, framework::AppIcon::warningRounded, request.title, accent);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(8);
    for (const tessary::ToolDialogLine& line : request.lines) {
        auto* label = new framework::TextLabel(line.text, {{}, 16, line.bold ? 700 : 400, textColor}, body);
        label->setMinimumWidth(320);
        lines->addWidget(label);
    }
    column->addLayout(lines);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addStretch();
    for (const tessary::ToolDialogButton& choice : request.buttons) {
        framework::PaintedButton* button =
            choice.primary
                ? framework::dialogActionButton(choice.label, accent, framework::Palette::white(), accent, body)
                : framework::dialogActionButton(choice.label, Qt::transparent, accent, accent, body);
        button->setObjectName(QStringLiteral("toolQuestion_") + choice.id);
        const QString id = choice.id;
        connect(button, &QAbstractButton::clicked, this, [this, id] {
            if (framework::ModalOverlay* overlay = framework::ModalOverlay::of(this)) {
                overlay->close(id);
            }
        });
        row->addWidget(button);
        buttons_.append(button);
    }
    column->addLayout(row);
    setChild(body);
    setDecoration({framework::currentTheme().dialog.background, {}, framework::CornerRadii::all(20), {}});
    setPadding(framework::EdgeInsets::all(24));
    setMaximumWidth(520);
}

QCoro::Task<std::optional<QString>> DialogToolQuestions::ask(tessary::ToolDialogRequest request) {
    if (!window_) {
        throw framework::Error(QStringLiteral("no window to show the question over"));
    }
    auto* form = new ToolQuestionForm(request);
    const QVariant answer = co_await framework::ModalOverlay::open(window_, form, true);
    if (!answer.isValid()) {
        co_return std::nullopt;
    }
    co_return answer.toString();
}

}  // namespace qd::client
