#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qd::models {

// One expert-scoring item of a record table; the scoring bench records the answer and the free
// inputs in it.
struct ScoreDimItemInfo {
    QString prop;
    QString text;  // the question shown to the expert
    qint64 itemIndex = 0;
    qint64 dimIndex = 0;
    double score = 0;
    bool required = false;
    qint64 tableId = -1;  // the record that was scored
    double result = -1;   // `score` for a yes, 0 for a no, below 0 not answered
    QStringList inputs;

    static const framework::RecordSchema<ScoreDimItemInfo>& schema();

    // "dimIndex-itemIndex", the item's identity within a configuration.
    QString key() const;
    // Appends a non-empty text not yet present.
    void addInput(const QString& input);
};

// One scoring dimension with its items.
struct ScoreDimItemsInfo {
    QString prop;
    qint64 dimIndex = 0;
    QString title;
    QList<ScoreDimItemInfo> items;

    static const framework::RecordSchema<ScoreDimItemsInfo>& schema();
};

}  // namespace qd::models
