#pragma once

#include "framework/core/ordered_map.h"
#include "models/nodes/base_node_data.h"
#include "models/nodes/question_node_data.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The running state of one local flow: progress, answers, marks and settled results.
namespace qd::models {

class ChatFlowContext {
public:
    explicit ChatFlowContext(qint64 tplId = -1, qint64 ownerId = -1);

    qint64 tplId = -1;  // stamped on resting, breath, arithmetic and report messages
    qint64 ownerId = -1;
    QString guidelines;             // the last guide node's text, for the following questions
    qint64 index = 0;               // answered questions, 0..total
    qint64 total = 0;               // questions on the chain the walk follows
    QList<MarkItemNodeData> marks;  // entry and exit marks, in stamping order
    framework::OrderedMap<qint64, NextQuizData> scores;             // one answer per question node
    framework::OrderedMap<QString, QList<NextQuizData>> resultMap;  // the same answers by dimension id
    QList<QuizExplainItemData> results;                             // the settled dimensions

    // False, changing nothing, when the node already has an answer.
    bool addScoreItem(const NextQuizData& answer);
    void indexAdd();
    void indexSub();
    // One step back: forgets the answer of that graph node.
    void progressBack(qint64 graphId);
    // Answers and progress; marks, guidelines and total stay.
    void clear();
};

}  // namespace qd::models
