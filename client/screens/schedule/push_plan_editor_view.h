#pragma once

#include "client/screens/schedule/push_plan_editor_model.h"
#include "client/screens/schedule/schedule_services.h"
#include "framework/models/navigation/nav_category.h"

#include <QDate>
#include <QMap>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace qd::framework {
class TextLabel;
}

namespace qd::client {

// What the group plan editor and the subject plan editor share: the model, the page rebuilt from
// it, and the blocks both show (resources, date range, daily strategy with its time pickers and
// fixed times, the numeric fields, the push switch). Each editor lays out its own page from them.
class PushPlanEditorView : public QWidget {
    Q_OBJECT

public:
    // How the editors word a state change.
    struct StatusWords {
        int dialogType = 1;  // framework::DialogType
        QString restartQuestion;
        QString restartToast;
        QString restartFailure;
    };

    PushPlanEditorModel& model() { return model_; }
    const framework::NavCategory& category() const { return category_; }
    bool isLoading() const { return loading_; }

    // The field of a form name while it is shown, else null.
    QLineEdit* field(const QString& name) const { return fields_.value(name); }
    // The message a field shows after a refused save; empty when none.
    QString fieldError(const QString& name) const { return fieldErrors_.value(name); }
    framework::TextLabel* summaryLabel() const { return summary_; }

    // The pickers' results (the pickers call these; tests too).
    void applyPickedRange(const QDate& first, const QDate& last);
    void applyPickedTime(bool start, const QTime& time);
    void addPickedFixedTime(const QTime& time);
    // The strategy choices: random asks first when fixed times would be lost.
    void chooseTimeType(qint64 timeType);
    void toggleResources();

signals:
    void redrawn();
    void loaded();

protected:
    PushPlanEditorView(PushPlanEditorModel::Flavor flavor, ScheduleServices services,
                       framework::NavCategory category, qint64 rangeLimit, QWidget* parent);

    // The page under the editor's own top and bottom parts.
    virtual QWidget* buildPage() = 0;
    // Loads the plan again (after a save or a state change).
    virtual void reload() = 0;
    void redraw();
    void setLoading(bool loading) { loading_ = loading; }

    QWidget* resourcesBox(QWidget* parent);
    QWidget* dateRangeRow(const QString& title, QWidget* parent);
    // The "随机时间"/"固定时间" choice, the window rows or the fixed times.
    void addDailyStrategy(QVBoxLayout* column, const QString& startLabel, const QString& endLabel,
                          const QString& startButton, const QString& endButton, QWidget* parent);
    // One numeric field with its label above and its error below.
    QWidget* numberField(const QString& name, const QString& label, const QString& hint, QWidget* parent,
                         int width = 0);
    QWidget* pushSwitchRow(QWidget* parent);
    // The daily count and interval with their rules (a single task at random moments).
    void addCountFields(QVBoxLayout* column, const QString& totalLabel, const QString& intervalHint,
                        QWidget* parent);
    // The validity with its note (a single task).
    void addAliveField(QVBoxLayout* column, QWidget* parent);
    // The first and (for a single task) last day after enrolment, with their notes.
    void addPlanDayFields(QVBoxLayout* column, QWidget* parent);

    // Asks "操作提示" and moves the plan to 1 (start) or 0; toasts and reloads on success.
    void changeStatus(qint64 planId, bool start, StatusWords words);
    // A note line in a colour.
    QWidget* note(const QString& text, const QColor& color, QWidget* parent);
    QWidget* card(QWidget* content, QWidget* parent);
    // While loading: "加载数据中..." in `outer`, and null. Loaded: the form's column on a new widget
    // (returned through `form`).
    QVBoxLayout* formColumn(QVBoxLayout* outer, QWidget* page, QWidget** form);
    void updateSummary();
    // Shows a refused save: the toast, or the fields' messages.
    bool showRefusal(const PushPlanEditorModel::SaveResult& result);

    PushPlanEditorModel model_;
    ScheduleServices services_;
    framework::NavCategory category_;
    qint64 rangeLimit_ = 0;  // the last day the range may reach (epoch ms); 0 none
    bool resourcesExpanded_ = false;
    bool loading_ = true;
    QMap<QString, QString> fieldErrors_;
    QMap<QString, QLineEdit*> fields_;
    framework::TextLabel* summary_ = nullptr;

private:
    static QCoro::Task<> pickRange(QPointer<PushPlanEditorView> self);
    static QCoro::Task<> pickTime(QPointer<PushPlanEditorView> self, int which);
    static QCoro::Task<> askRandom(QPointer<PushPlanEditorView> self);
    static QCoro::Task<> sendStatus(QPointer<PushPlanEditorView> self, qint64 planId, bool start,
                                    StatusWords words);

    QVBoxLayout* column_ = nullptr;
    QWidget* page_ = nullptr;
};

}  // namespace qd::client
