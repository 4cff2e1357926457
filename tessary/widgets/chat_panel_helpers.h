#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace qd::tessary {

struct ChatMessage;

// A statistic in a small rounded chip tinted, outlined and written in one colour (the typing
// indicator's elapsed time and token counts).
class StatChip : public QWidget {
    Q_OBJECT

public:
    StatChip(const QString& text, const QColor& color, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

private:
    QLabel* label_;
};

// The short token count of the chat views: below 1000 the plain number, else thousands with one
// decimal and "k" (999, 1.0k, 12.3k, 200.0k).
QString fmtTokens(qint64 tokens);

// The rough token estimate every chat view shares: 0 for an empty text, else a quarter of the
// UTF-16 length after white-space runs became one blank and the ends were trimmed, rounded up.
qint64 estimateTextTokens(const QString& text);
// The estimate of a message's content plus its reasoning text when it has one.
qint64 estimateMessageTokens(const ChatMessage& message);

// The context window when no model is current.
inline constexpr qint64 kDefaultContextWindow = 200000;

// An agent's colour text ("#4CAF50", "4CAF50", or eight digits with alpha first) as a colour:
// every "#" removed, "FF" put in front, read as hex, its low 32 bits ARGB. Absent, empty or not
// hexadecimal: the standard blue.
QColor parseAgentColor(const std::optional<QString>& text);

}  // namespace qd::tessary
