#pragma once

#include "models/nodes/question_node_data.h"

#include <QList>
#include <QMap>
#include <QString>

namespace qd::models {

// The answers a local questionnaire collected, handed over at its finish node; saved with the
// questionnaire report. No JSON form of its own.
struct QuizResultSaveItem {
    QMap<qint64, NextQuizData> scores;             // by question node id
    QMap<QString, QList<NextQuizData>> resultMap;  // by dimension id, in arrival order
    QList<QuizExplainItemData> results;            // the settled dimensions

    // "QuizResultSaveItem{scores: {...}, results: [...]}" (the map by dimension is left out).
    QString toString() const;
};

}  // namespace qd::models
