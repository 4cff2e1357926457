#pragma once

#include "framework/core/ordered_map.h"
#include "models/nodes/question_node_data.h"

#include <QList>
#include <QString>

namespace qd::models {

// The answers a local questionnaire collected, handed over at its finish node; saved with the
// questionnaire report. No JSON form of its own.
struct QuizResultSaveItem {
    framework::OrderedMap<qint64, NextQuizData> scores;             // by question node id
    framework::OrderedMap<QString, QList<NextQuizData>> resultMap;  // by dimension id
    QList<QuizExplainItemData> results;                             // the settled dimensions

    // "QuizResultSaveItem{scores: {...}, results: [...]}" (the map by dimension is left out).
    QString toString() const;
};

}  // namespace qd::models
