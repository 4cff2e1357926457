#include "models/research/quiz_result_save_item.h"

namespace qd::models {

QString QuizResultSaveItem::toString() const {
    return QStringLiteral("QuizResultSaveItem{scores: %1, results: %2}")
        .arg(QString::fromStdString(framework::toJson(scores).dump()),
             QString::fromStdString(framework::toJson(results).dump()));
}

}  // namespace qd::models
