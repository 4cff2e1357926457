#include "models/engine/info/chat_flow_context.h"

namespace qd::models {

ChatFlowContext::ChatFlowContext(qint64 tplId, qint64 ownerId) : tplId(tplId), ownerId(ownerId) {}

bool ChatFlowContext::addScoreItem(const NextQuizData& answer) {
    if (scores.contains(answer.nodeId)) {
        return false;
    }
    indexAdd();
    scores.insert(answer.nodeId, answer);
    resultMap[answer.dimId].append(answer);
    return true;
}

void ChatFlowContext::indexAdd() {
    if (index < total) {
        ++index;
    }
}

void ChatFlowContext::indexSub() {
    if (index > 0) {
        --index;
    }
}

void ChatFlowContext::progressBack(qint64 graphId) {
    if (index <= 0) {
        return;
    }
    indexSub();
    for (auto& [dimId, answers] : resultMap) {
        for (qsizetype i = 0; i < answers.size(); ++i) {
            if (answers[i].nodeId == graphId) {
                scores.remove(graphId);
                answers.removeAt(i);
                return;
            }
        }
    }
}

void ChatFlowContext::clear() {
    index = 0;
    results.clear();
    scores.clear();
    resultMap.clear();
}

}  // namespace qd::models
