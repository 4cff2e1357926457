#pragma once

#include "research/models/task_schedule.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QTime>
#include <QVariantMap>
#include <QtGlobal>

#include <optional>

namespace qd::client {

// The values a researcher edits in a push plan of one task node, the rules that load a plan into
// them, the fixed-time list rules, the daily budget and the request a save sends. No view and no
// request of its own: the group editor and the subject editor show it and send what it builds.
class PushPlanEditorModel {
public:
    // The group editor creates and updates a group's plan; the subject editor only updates the
    // subject's copy it was opened for and cannot change the completion or start kind.
    enum class Flavor { Group, Subject };

    // The numeric text fields, by their form names.
    static const QString kTotal;
    static const QString kInterval;
    static const QString kAlive;
    static const QString kPlanStartDay;
    static const QString kPlanEndDay;
    static const QString kResetInterval;

    explicit PushPlanEditorModel(Flavor flavor = Flavor::Group) : flavor_(flavor) {}

    Flavor flavor() const { return flavor_; }

    // --- Editor values (public: the views bind to them) ---------------------------------------
    qint64 id = 0;
    qint64 startTime = 0;  // local 00:00:00.000 of the first day; 0 not chosen
    qint64 endTime = 0;    // local 23:59:59.999 of the last day
    qint64 executeType = 1;
    qint64 timeType = 1;
    qint64 type = 1;
    qint64 loadedType = 1;
    bool pushEnable = false;
    qint64 resetIntervalUnit = 1;
    std::optional<QTime> startTimeOfDay;
    std::optional<QTime> endTimeOfDay;
    QList<QTime> fixedTimes;
    qint64 status = -1;
    // The texts of the numeric fields' controllers, by form name.
    QMap<QString, QString> texts;
    // The form's value map: what the fields put in while shown (kept when hidden) and what a
    // reload writes while the form is on screen.
    QVariantMap form;
    bool formOnScreen = false;
    // The loaded record (the subject editor takes group, flow and start kind from it).
    std::optional<research::TaskSchedule> loaded;

    // --- Loading --------------------------------------------------------------------------------
    // A plan query's answer; none: no plan (status −1, values unchanged).
    void load(const std::optional<research::TaskSchedule>& plan);

    // --- Fixed times ----------------------------------------------------------------------------
    // The toast of a refused time, empty when it was added.
    QString addFixedTime(QTime picked);
    void removeFixedTime(int index);
    // Switching to random moments: empties the list. True when the caller must ask first.
    bool needsConfirmToRandom() const { return timeType == 2 && !fixedTimes.isEmpty(); }
    void switchToRandom();
    // Milliseconds of day of the fixed times, in order, without 00:00.
    QList<qint64> formatStaticTimes() const;

    // --- Start kind (group editor) --------------------------------------------------------------
    // The toast of a refused choice, empty when `type` took it.
    QString chooseStartKind(qint64 kind);

    // --- Budget ---------------------------------------------------------------------------------
    struct Summary {
        QString text;
        bool green = true;
    };
    Summary budgetSummary() const;
    static QColor summaryColor(const Summary& summary);

    // --- Fields ---------------------------------------------------------------------------------
    // The numeric fields on screen for the current choices, in form order.
    QStringList visibleFields() const;
    static QString fieldLabel(const QString& field, Flavor flavor);
    // The messages of the visible fields that break their rule ("请输入正确的" + label), by name:
    // required fields need 1 to 11 characters, optional ones at most 11, and every non-empty one a
    // whole number.
    QMap<QString, QString> validate() const;
    // Puts the visible fields' texts into the form map (a field keeps its last value when hidden).
    void saveForm();

    // --- Saving ---------------------------------------------------------------------------------
    struct SaveContext {
        qint64 groupId = 0;
        qint64 jsonId = 0;
        qint64 nodeId = 0;
    };
    struct SaveResult {
        QString refusal;                     // the toast; empty when the request is ready
        QMap<QString, QString> fieldErrors;  // a field broke its rule: nothing to toast
        QString body;                        // the request's JSON text
        bool create = false;
        bool ok() const { return refusal.isEmpty() && fieldErrors.isEmpty(); }
    };
    // Checks and builds the save request (the subject editor takes group, flow and start kind from
    // the loaded plan and ignores `context` except `nodeId`).
    SaveResult buildSave(const SaveContext& context);

    static qint64 msOfDay(const std::optional<QTime>& time);

private:
    qint64 formNumber(const QString& key, qint64 missing) const;

    Flavor flavor_;
};

}  // namespace qd::client
