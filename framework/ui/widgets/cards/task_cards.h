#pragma once

#include "framework/models/navigation/nav_content_node_data.h"
#include "framework/models/user_data/user_data.h"
#include "framework/models/user_data/user_task.h"
#include "framework/ui/widgets/lists/list_nav_widget.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QScrollArea;

namespace qd::framework {

class CommonContainer;
class TagContainer;
class TextLabel;

// One task pushed to a subject: picture, title, kind tags and counts; below, its time, the status
// label (tag or button) and the abandon / re-enable icon.
class UserTaskCard : public QWidget {
    Q_OBJECT

public:
    struct Params {
        UserTask task;
        std::function<void()> onTap;
        std::function<void(int)> onAction;  // 0 abandon, 2 re-enable
        QString label;
        qreal width = 300;
        qreal margin = 10;
        bool readOnly = false;
    };

    explicit UserTaskCard(Params params, QWidget* parent = nullptr);

    // The tag texts: kind, parent kind, done count / count.
    QStringList tagTexts() const { return tagTexts_; }
    QString timeText() const { return timeText_; }
    // The abandon / re-enable icon, absent for a finished task.
    QAbstractButton* actionIcon() const { return actionIcon_; }
    QAbstractButton* labelButton() const { return labelButton_; }
    CommonContainer* box() const { return box_; }

private:
    QStringList tagTexts_;
    QString timeText_;
    QAbstractButton* actionIcon_ = nullptr;
    QAbstractButton* labelButton_ = nullptr;
    CommonContainer* box_;
};

// Parts the cards share: the light blue-to-white band across a card's bottom with rounded bottom
// corners, a row that scrolls sideways when too wide, a small grey pill and the raised text button
// of the band.
QWidget* cardBand(qreal radius, QWidget* parent);
QScrollArea* sidewaysRow(QWidget* content, QWidget* parent);
TagContainer* pillTag(const QString& text, QWidget* parent);
QAbstractButton* cardTextButton(const QString& text, const QColor& textColor, std::function<void()> action,
                                QWidget* parent);

// One item of the content library: picture, title, kind and length; below, when the subject last
// did it and the start and action buttons.
class NavContentItemCard : public QWidget {
    Q_OBJECT

public:
    struct Params {
        NavContentNodeData node;
        std::function<void()> onAction;
        NavItemTap onStart;  // none: no start button
        QString actionText;
        qreal width = 0;
        qreal margin = 0;
        bool showAction = true;
        bool hideFooter = false;
        QColor bgColor = Qt::white;
        QColor buttonColor = QColor::fromRgba(0xFF2196F3);
        QList<UserDataPtr> records;
        // Milliseconds since the epoch "now" is for the relative time; none: the clock's.
        std::function<qint64()> now;
    };

    explicit NavContentItemCard(Params params, QWidget* parent = nullptr);

    QStringList tagTexts() const { return tagTexts_; }
    // The done text and its colour; empty when the footer is hidden.
    TextLabel* doneLabel() const { return doneLabel_; }
    QAbstractButton* startButton() const { return startButton_; }
    QAbstractButton* actionButton() const { return actionButton_; }
    CommonContainer* box() const { return box_; }

private:
    QStringList tagTexts_;
    TextLabel* doneLabel_ = nullptr;
    QAbstractButton* startButton_ = nullptr;
    QAbstractButton* actionButton_ = nullptr;
    CommonContainer* box_;
};

// A small ring of a score against its maximum.
class QuizPercentIndicator : public QWidget {
    Q_OBJECT

public:
    struct Params {
        qreal value = 0;
        qreal total = 0;
        qreal radius = 12;
        qreal lineWidth = 5;
        qreal progressOpacity = 0.7;
    };

    explicit QuizPercentIndicator(Params params, QWidget* parent = nullptr);

    // value ÷ total within 0..1 when total > 0, else 0.
    qreal fraction() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Params params_;
};

// "finishTimer/timer" of a task, with "∞" for a timer below 1.
QString taskCountText(const UserTask& task);

}  // namespace qd::framework
