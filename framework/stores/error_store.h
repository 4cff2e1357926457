#pragma once

#include "framework/core/observable.h"
#include "framework/core/reaction.h"

#include <QObject>
#include <QString>

namespace qd::framework {

class Clock;

// The latest error text of the store that owns it. The text empties itself about 200 ms after the
// first change of a burst, so observers see each error only briefly. Every holder has its own.
class ErrorStore : public QObject {
    Q_OBJECT

public:
    static constexpr int kResetDelayMs = 200;

    explicit ErrorStore(Clock& clock, QObject* parent = nullptr);
    ~ErrorStore() override;

    const Observable<QString>& errorMessage() const { return errorMessage_; }
    void setErrorMessage(const QString& text) { errorMessage_.set(text); }

    // The reaction's effect: empties the text. `value` is what the reaction saw; it is not used.
    void reset(const QString& value);
    // Stops the self-reset; a text written afterwards stays until it is overwritten.
    void dispose();

    QString description() const;

private:
    Observable<QString> errorMessage_;
    // Counts the changes of the text. The reset reaction tracks this count rather than the text,
    // so that the same text written again between the reset and the following check is still
    // reset; tracking the text would find it "unchanged" there and leave it standing.
    quint64 changeCount_ = 0;
    Subscription countChanges_;
    DelayedReaction<quint64> resetReaction_;
};

}  // namespace qd::framework
