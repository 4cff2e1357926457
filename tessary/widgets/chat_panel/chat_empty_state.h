#pragma once

#include "framework/core/clock.h"
#include "framework/core/observable.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVariantAnimation;

namespace qd::tessary {

class AgentExecutionStore;
class MessageStore;
class StatChip;

// A slow breathing shape: two soft rings that swell and fade in a loop, drawn in the theme's
// primary colour, scaled to fit a square.
class BreathingLoop : public QWidget {
    Q_OBJECT

public:
    explicit BreathingLoop(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {160, 160}; }
    // 0..1 of one breath.
    void setPhase(qreal phase);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal phase_ = 0.35;
    QVariantAnimation* animation_;
};

// One card of the empty state: a harness agent policy with its registered primary agent.
struct AgentCardEntry {
    QString agentId;
    QString name;
    QString description;
    QString icon;
    QColor color;
    bool selected = false;
};

// The cards the empty state offers: the harness policies (in their order) whose agent is a
// visible primary agent of the store; none without a harness store or policies.
QList<AgentCardEntry> emptyStateAgentCards(const AgentExecutionStore& store);

// The message area while nothing is renderable: the breathing loop, the host's title and the
// agent cards (a tap selects that agent).
class ChatEmptyState : public QWidget {
    Q_OBJECT

public:
    ChatEmptyState(QString title, AgentExecutionStore* store, QWidget* parent = nullptr);
    void setStore(AgentExecutionStore* store);
    const QList<AgentCardEntry>& cards() const { return cards_; }
    void pressCard(int index);

private:
    void rebuild();

    QString title_;
    QPointer<AgentExecutionStore> store_;
    QList<AgentCardEntry> cards_;
    QWidget* cardsRow_ = nullptr;
    framework::Subscription subscription_;
};

// "59s", "1m 0s", "62m 5s".
QString formatElapsed(qint64 elapsedMs);
// White-space runs as one blank, trimmed, the first 30 code points.
QString previewStreamingDelta(const QString& text);

// Pinned under the list while a turn runs: spinner, "<assistant> 正在输入", a preview of the
// newest text, the elapsed time (ticking once a second) and the turn's tokens once reported.
class TypingIndicator : public QWidget {
    Q_OBJECT

public:
    TypingIndicator(MessageStore& store, framework::Clock& clock, QWidget* parent = nullptr);
    QString elapsedText() const;
    QString tokenText() const;
    QString previewText() const;
    QString titleText() const;

private:
    qint64 currentElapsedMs() const;
    void refresh();

    QPointer<MessageStore> store_;
    framework::Clock& clock_;
    qint64 elapsedMs_ = 0;
    QLabel* title_;
    QLabel* preview_;
    StatChip* elapsed_;
    StatChip* tokens_;
    framework::TimerHandle ticker_;
    framework::Subscription subscription_;
};

// The thin context bar: the ratio of estimated tokens to the window in the level's colour over a
// faint track.
class ContextUsageBar : public QWidget {
    Q_OBJECT

public:
    explicit ContextUsageBar(QWidget* parent = nullptr);
    void setValue(double ratio, const QColor& color);
    double ratio() const { return ratio_; }
    QColor color() const { return color_; }
    QSize sizeHint() const override { return {100, 3}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double ratio_ = 0;
    QColor color_;
};

}  // namespace qd::tessary
