#include "widgets/common/quiz_details_widget.h"

#include "framework/config/config.h"
#include "framework/core/application.h"
#include "framework/core/json_parse.h"
#include "framework/core/locator.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/text/text_label.h"
#include "models/api/user_api.h"
#include "models/item/item_records.h"
#include "models/nodes/question_node_data.h"
#include "models/research/user_quiz_data_details.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qd::widgets {

using framework::Json;
using models::NextQuizData;

namespace {

constexpr qint64 kMultipleChoice = 208;
constexpr qint64 kSingleChoice = 209;
constexpr qint64 kFillIn = 213;

Json decoded(const QString& text) {
    if (text.isEmpty()) {
        return Json();
    }
    framework::JsonParseFailure failure;
    Json value = framework::parseJson(text.toStdString(), &failure);
    return value.is_discarded() ? Json() : value;
}

// The answers by question node id; a later answer for a node replaces an earlier one. Values that
// are no answer objects are skipped.
QHash<qint64, NextQuizData> answersOf(const QString& scores) {
    QHash<qint64, NextQuizData> answers;
    const Json object = decoded(scores);
    if (!object.is_object()) {
        return answers;
    }
    for (const auto& [key, value] : object.items()) {
        try {
            const auto answer = framework::fromJson<NextQuizData>(value);
            answers.insert(answer.nodeId, answer);
        } catch (const std::exception&) {
            // Not an answer: the question shows unanswered.
        }
    }
    return answers;
}

QChar letter(qint64 index) {
    return QChar(u'A' + int(index));
}

QList<QString> optionTexts(const QString& infoJson) {
    QList<QString> options;
    const Json info = decoded(infoJson);
    if (!info.is_object()) {
        return options;
    }
    const auto found = info.find("options");
    if (found == info.end() || !found->is_array()) {
        return options;
    }
    for (const Json& option : *found) {
        const auto text = option.is_object() ? option.find("text") : option.end();
        options.append(option.is_object() && text != option.end() && text->is_string()
                           ? framework::toQString(text->get<std::string>())
                           : QString());
    }
    return options;
}

framework::TextLabel* label(const QString& text, qreal size, int weight, const QColor& color) {
    return new framework::TextLabel(text, framework::TextStyle{{}, size, weight, color});
}

}  // namespace

QuizDetailsWidget::QuizDetailsWidget(qint64 quizId, qint64 jsonId, QWidget* parent)
    : QuizDetailsWidget(quizId, jsonId, framework::Locator::instance().get<models::UserApi>(), parent) {}

QuizDetailsWidget::QuizDetailsWidget(qint64 quizId, qint64 jsonId, std::shared_ptr<models::UserApi> api,
                                     QWidget* parent)
    : QWidget(parent), api_(std::move(api)) {
    setObjectName(QStringLiteral("quizDetails"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("quizDetailsCard"));
    card->setStyleSheet(QStringLiteral("#quizDetailsCard { background: white; border-radius: 8px; }"));
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(16, 16, 16, 16);
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    area->setWidget(content);
    inner->addWidget(area);
    outer->addWidget(card);
    build();
    load(quizId, jsonId);
}

QuizDetailsWidget::~QuizDetailsWidget() {
    framework::Application::emitEvent(QStringLiteral("needRefreshTask"), QString());
}

QString QuizDetailsWidget::submitText() const {
    return QStringLiteral("提交时间：") + createTime_;
}

QList<QuizQuestionView> QuizDetailsWidget::questionViews(const models::UserQuizDataDetails& details) {
    const QHash<qint64, NextQuizData> answers = answersOf(details.quiz.scores);
    QList<QuizQuestionView> views;
    int number = 0;
    for (const models::QuizQuestionData& question : details.questionList) {
        QuizQuestionView view;
        view.title = QStringLiteral("%1. %2").arg(++number).arg(question.text);
        view.fillIn = question.nodeType == kFillIn;
        const QList<QString> options = view.fillIn ? QList<QString>() : optionTexts(question.infoJson);
        QList<QChar> chosen;
        const auto answer = answers.constFind(question.nodeId);
        if (answer != answers.constEnd()) {
            if (question.nodeType == kMultipleChoice && answer->items) {
                for (const NextQuizData& item : *answer->items) {
                    if (item.index) {
                        chosen.append(letter(*item.index));
                    }
                }
            } else if (question.nodeType == kSingleChoice && answer->index) {
                chosen.append(letter(*answer->index));
            } else if (view.fillIn) {
                view.answerText = answer->text.value_or(QString());
            }
        }
        for (qsizetype i = 0; i < options.size(); ++i) {
            view.options.append(QStringLiteral("%1. %2").arg(letter(i)).arg(options[i]));
            view.ticked.append(chosen.contains(letter(i)));
        }
        views.append(view);
    }
    return views;
}

QCoro::Task<> QuizDetailsWidget::load(qint64 quizId, qint64 jsonId) {
    QPointer<QuizDetailsWidget> self(this);
    const std::shared_ptr<models::UserApi> api = api_;
    try {
        const models::UserQuizDataDetails details =
            co_await api->queryUserQuizDataDetails(quizId, jsonId, framework::Config::productLine);
        if (!self) {
            co_return;
        }
        questions_ = questionViews(details);
        createTime_ = QDateTime::fromMSecsSinceEpoch(details.quiz.createTime).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        loaded_ = true;
        build();
    } catch (const std::exception&) {
        // Recorded by the client; the view keeps showing only "提交时间：".
    }
}

void QuizDetailsWidget::build() {
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (item->widget()) {
            item->widget()->deleteLater();
        }
        delete item;
    }
    const QColor grey(0, 0, 0, 138);
    const QColor green(0x4C, 0xAF, 0x50);
    column_->addWidget(label(submitText(), 14, 400, Qt::gray));
    column_->addSpacing(16);
    for (const QuizQuestionView& question : questions_) {
        auto* title = label(question.title, 16, 700, Qt::black);
        title->setContentsMargins(8, 0, 0, 0);
        column_->addWidget(title);
        column_->addSpacing(16);
        for (qsizetype i = 0; i < question.options.size(); ++i) {
            const bool ticked = question.ticked[i];
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 4, 0, 4);
            line->setSpacing(12);
            auto* box = new QFrame;
            box->setFixedSize(24, 24);
            box->setObjectName(ticked ? QStringLiteral("tickedBox") : QStringLiteral("openBox"));
            box->setStyleSheet(ticked ? QStringLiteral("QFrame { background: #E8F5E9; border: 1px solid #4CAF50; "
                                                       "border-radius: 4px; }")
                                      : QStringLiteral("QFrame { background: #F5F5F5; border: 1px solid #BDBDBD; "
                                                       "border-radius: 4px; }"));
            if (ticked) {
                auto* boxLayout = new QHBoxLayout(box);
                boxLayout->setContentsMargins(2, 2, 2, 2);
                boxLayout->addWidget(new framework::IconView(framework::appIcon(framework::AppIcon::check, green), 18));
            }
            line->addWidget(box);
            line->addWidget(label(question.options[i], 14, 400, ticked ? QColor(Qt::black) : grey), 1);
            column_->addWidget(row);
        }
        if (question.fillIn) {
            auto* answer = new QFrame;
            answer->setObjectName(QStringLiteral("fillInAnswer"));
            answer->setStyleSheet(
                QStringLiteral("#fillInAnswer { border: 1px solid rgba(0,0,0,30); border-radius: 8px; }"));
            auto* inner = new QHBoxLayout(answer);
            inner->setContentsMargins(12, 12, 12, 12);
            inner->addSpacing(10);
            auto* text = label(question.answerText, 14, 400, green);
            text->setObjectName(QStringLiteral("fillInText"));
            inner->addWidget(text, 1);
            column_->addWidget(answer);
        } else {
            column_->addSpacing(16);
        }
        column_->addSpacing(16);
    }
    column_->addStretch(1);
}

}  // namespace qd::widgets
