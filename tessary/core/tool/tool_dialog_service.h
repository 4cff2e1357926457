#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::tessary {

struct ToolDialogLine {
    QString text;
    bool bold = false;
    bool operator==(const ToolDialogLine&) const = default;
};

struct ToolDialogButton {
    // What ask() answers when this button closes the dialog.
    QString id;
    QString label;
    // The filled button; the others are outlined.
    bool primary = false;
};

// A modal question of the agent loop: a warning title, lines of text and buttons in order.
struct ToolDialogRequest {
    QString title;
    QList<ToolDialogLine> lines;
    QList<ToolDialogButton> buttons;
};

// Where the agent loop's stores put their questions; stores never open windows themselves. The
// client answers with a dialog form, tests with a scripted fake. Held by the tool manager.
class ToolDialogService {
public:
    virtual ~ToolDialogService();
    // The id of the button that closed the dialog; none when it was dismissed. Raises when the
    // dialog cannot be shown.
    virtual QCoro::Task<std::optional<QString>> ask(ToolDialogRequest request) = 0;
};

}  // namespace qd::tessary
