#pragma once

#include "models/messages/message_body.h"
#include "models/nodes/input_card_node_data.h"
#include "models/nodes/question_node_data.h"

#include <QString>

// Cards of plain input: slider, date, calendar, matrix and collection.
namespace qd::models {

class SliderMessage : public Message<SliderMessage, 208> {
public:
    SliderNodeData info;
    QString content;
    static const framework::RecordSchema<SliderMessage>& schema();
};

class DatepickerMessage : public Message<DatepickerMessage, 206> {
public:
    DatepickerNodeData info;
    QString content;
    static const framework::RecordSchema<DatepickerMessage>& schema();
};

// Calendar, matrix and collection cards share one key set.
template <class D, int Code, class Info>
class InfoCardMessage : public Message<D, Code> {
public:
    Info info;
};

class CalendarMessage : public InfoCardMessage<CalendarMessage, 143, CalendarNodeData> {
public:
    static const framework::RecordSchema<CalendarMessage>& schema();
};

class MatrixMessage : public InfoCardMessage<MatrixMessage, 223, MatrixNodeData> {
public:
    static const framework::RecordSchema<MatrixMessage>& schema();
};

class CollMessage : public InfoCardMessage<CollMessage, 224, CollNodeData> {
public:
    static const framework::RecordSchema<CollMessage>& schema();
};

}  // namespace qd::models
