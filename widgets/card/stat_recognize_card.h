#pragma once

#include "widgets/card/record_card_frame.h"

namespace qd::models {
struct StatRecognizeSimple;
}

namespace qd::widgets {

// A keyword recognised in a subject's speech or text: the keyword as a tag in its level's colour,
// the sentence it was found in and the time. No actions.
class StatRecognizeCard : public RecordCardFrame {
    Q_OBJECT

public:
    explicit StatRecognizeCard(const models::StatRecognizeSimple& stat, QWidget* parent = nullptr);
};

}  // namespace qd::widgets
