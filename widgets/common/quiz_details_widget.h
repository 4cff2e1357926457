#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace qd::models {
class UserApi;
struct UserQuizDataDetails;
}  // namespace qd::models

namespace qd::widgets {

// One question as the answer view shows it: options with their letters, which are ticked, and for
// a fill-in question (213) the subject's text.
struct QuizQuestionView {
    QString title;  // "N. text"
    QList<QString> options;  // "A. text", ...
    QList<bool> ticked;      // beside `options`
    bool fillIn = false;
    QString answerText;  // fill-in only
};

// How a subject answered one submitted questionnaire: the submission time, every question with its
// options (chosen ones ticked) and fill-in answers. Loads once; going away announces
// "needRefreshTask" whether or not anything was loaded. Answers are never logged.
class QuizDetailsWidget : public QWidget {
    Q_OBJECT

public:
    // The user-record client from the service locator.
    QuizDetailsWidget(qint64 quizId, qint64 jsonId, QWidget* parent = nullptr);
    QuizDetailsWidget(qint64 quizId, qint64 jsonId, std::shared_ptr<models::UserApi> api, QWidget* parent = nullptr);
    ~QuizDetailsWidget() override;

    // The questions of `details` in order, answered from its quiz's `scores`: multiple choice (208)
    // ticks every item's index, single choice (209) its index, fill-in (213) shows its text; other
    // types tick nothing. Text that does not decode gives no answers or no options.
    static QList<QuizQuestionView> questionViews(const models::UserQuizDataDetails& details);

    bool isLoaded() const { return loaded_; }
    const QList<QuizQuestionView>& questions() const { return questions_; }
    QString submitText() const;

private:
    QCoro::Task<> load(qint64 quizId, qint64 jsonId);
    void build();

    std::shared_ptr<models::UserApi> api_;
    bool loaded_ = false;
    QString createTime_;
    QList<QuizQuestionView> questions_;
    QVBoxLayout* column_ = nullptr;
};

}  // namespace qd::widgets
