#pragma once

#include "framework/core/clock.h"
#include "framework/core/event_listener.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QVBoxLayout;

namespace qd::framework {

class TextLabel;

// One short notice: the accent-coloured card with the info icon, the text and a close button.
class ToastView : public QWidget {
    Q_OBJECT

public:
    explicit ToastView(const QString& text, QWidget* parent = nullptr);

    QString text() const;
    QAbstractButton* closeButton() const { return close_; }

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* label_;
    QAbstractButton* close_;
};

// The toast overlay of a window: notices stack at the window's top end (400 wide, 16 from the top,
// 110 kept free at the bottom), slide in over 600 ms and close themselves after a while or when
// their close button is pressed. The same text shows at most once per 3 seconds; different texts
// never hold each other back. Only the toasts take mouse input; the rest of the window stays usable.
class ToastHost : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 400;
    static constexpr int kTopMargin = 16;
    static constexpr int kBottomMargin = 110;
    static constexpr int kAnimationMs = 600;
    static constexpr int kShowMs = 4000;
    static constexpr qint64 kRepeatIntervalMs = 3000;

    // `window` is the widget to lay the toasts over; `clock` drives de-duplication and timeouts.
    explicit ToastHost(QWidget* window, Clock& clock = Clock::system());
    ~ToastHost() override;

    // Shows `text` unless the same text was shown less than 3 s ago; returns whether it showed.
    bool showToast(const QString& text);
    // Becomes the listener of the "toast" bus event (first come, first served, as for every global
    // event); it stops listening when destroyed.
    void listenToBus();

    QList<ToastView*> toasts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onToastEvent(const QVariant& argument);
    void closeToast(ToastView* toast);
    void place();

    Clock& clock_;
    QVBoxLayout* column_;
    QHash<QString, qint64> lastShown_;
    std::vector<std::pair<QPointer<ToastView>, TimerHandle>> timers_;
    bool listening_ = false;
};

}  // namespace qd::framework
