#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;

namespace qd::client {

// Stands where the assistant workspaces' entry box will go until those pages exist: the title over
// a one-line input with a send and a history button. Sending (Return or the button) trims the
// text, clears the input and calls `onSend` with the text; there is no assistant selector yet, so
// the assistant id is always none.
class KivoEntryPlaceholder : public QWidget {
    Q_OBJECT

public:
    using SendAction = std::function<void(const QString&, const std::optional<QString>&)>;
    using HistoryAction = std::function<void(const std::optional<QString>&)>;

    KivoEntryPlaceholder(const QString& title, const QString& hint, SendAction onSend,
                         HistoryAction onHistory, QWidget* parent = nullptr);

    QLineEdit* input() const { return input_; }
    QToolButton* sendButton() const { return send_; }
    QToolButton* historyButton() const { return history_; }

private:
    void send();

    SendAction onSend_;
    QLineEdit* input_;
    QToolButton* send_;
    QToolButton* history_;
};

}  // namespace qd::client
