#pragma once

#include "widgets/card/record_card_frame.h"

#include <functional>

namespace qd::models {
struct UserQuiz;
}

namespace qd::widgets {

// A ring of a score against its maximum: a white track, the part reached in the main colour with
// round caps, the score and "分" in its centre.
class ScoreRing : public QWidget {
    Q_OBJECT

public:
    ScoreRing(double original, double total, QWidget* parent = nullptr);

    // original ÷ total within 0..1; 0 when the quotient is no number (both 0) or total is 0.
    static double progress(double original, double total);
    QSize sizeHint() const override { return {80, 80}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double progress_;
};

// A questionnaire result: its title, one row per scored dimension (ring, title, "score/total
// explanation"), the time and, with `onDetail`, "详情".
class QuizSettleCard : public RecordCardFrame {
    Q_OBJECT

public:
    struct Params {
        qreal width = 300;
        qreal margin = 0;
        std::function<void()> onDetail;  // none: no button
    };

    QuizSettleCard(const models::UserQuiz& quiz, Params params, QWidget* parent = nullptr);

    // A score as the card writes it: always with a fractional part (12 → "12.0", 12.5 → "12.5").
    static QString scoreText(double score);

    // Each dimension's "score/total explanation" line, in order.
    QStringList scoreLines() const { return scoreLines_; }
    QWidget* detailButton() const { return detailButton_; }

private:
    QStringList scoreLines_;
    QWidget* detailButton_ = nullptr;
};

}  // namespace qd::widgets
