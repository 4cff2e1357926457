#include "models/research/quiz_result_save_item.h"

namespace qd::models {

QString QuizResultSaveItem::toString() const {
    framework::Json scoreMap = framework::Json::object();
    for (auto it = scores.cbegin(); it != scores.cend(); ++it) {
        scoreMap[std::to_string(it.key())] = framework::toJson(it.value());
    }
    return QStringLiteral("QuizResultSaveItem{scores: %1, results: %2}")
        .arg(QString::fromStdString(scoreMap.dump()),
             QString::fromStdString(framework::toJson(results).dump()));
}

}  // namespace qd::models
