#pragma once

#include "models/research/user_subject.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace qd::research {

// What a subject card shows, worked out without a window, so tests read it directly.
struct SubjectCardLook {
    struct Tag {
        QString text;
        QColor color;
        QString tooltip;
    };
    struct Dot {
        qreal diameter = 4;
        QColor color;
    };

    qreal logoOpacity = 1;
    bool male = false;
    QColor genderColor;
    QColor nameColor;
    QColor accountColor;
    QColor hospitalColor;
    QList<Tag> tags;
    bool marker = false;
    // Internal network: "下次随访 MM-dd", or empty for a flexible space. Outside: "邀请码：..." in
    // `codeText`.
    QString visitText;
    QString codeText;
    QList<Dot> reportDots;  // 6 days ago on the left, today on the right
    QList<Dot> deviceDots;
    QColor buttonTextColor;
};

// The list card of one research subject: logo, gender, name, account and hospital bindings,
// progress and information tags, and (unless hidden) a footer with the next visit or invitation
// code, seven days of report and wearable activity and one action button. Stateless: rebuilt from
// its parameters.
class SubjectCard : public QWidget {
    Q_OBJECT

public:
    struct Params {
        models::UserSubject subject;
        std::function<void()> onTap;
        bool hideFooter = false;
        std::optional<QColor> bgColor;  // the box's shadow colour; white when none
        QString actionText;
        bool isMine = false;
        std::optional<QString> phases;
        // The internal-network deployment; none reads the start-up configuration.
        std::optional<bool> internal;
        // Now, in ms since the epoch; 0 reads the system clock.
        qint64 nowMs = 0;
    };

    explicit SubjectCard(Params params, QWidget* parent = nullptr);

    const SubjectCardLook& look() const { return look_; }
    QAbstractButton* actionButton() const { return button_; }

    // The first follow-up visit (enrolment plus a phase's days, keeping the enrolment's time of day)
    // not earlier than local midnight of `nowMs`'s day; none without enrolment or when all passed.
    static std::optional<QDateTime> nextVisit(qint64 baseTime, const std::optional<QString>& phases,
                                              qint64 nowMs);
    // Green from 80, orange from 50, red below.
    static QColor progressColor(int progress);
    static SubjectCardLook lookOf(const Params& params, qint64 nowMs, bool internal);

private:
    SubjectCardLook look_;
    QAbstractButton* button_ = nullptr;
};

}  // namespace qd::research
