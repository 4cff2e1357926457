#include "models/messages/quiz_messages.h"

#include "models/messages/message_fields.h"

namespace qd::models {

using namespace framework;
namespace mf = message_fields;

const RecordSchema<DimSettleQuizItemData>& DimSettleQuizItemData::schema() {
    using D = DimSettleQuizItemData;
    static const RecordSchema<D> s{
        field("result", &D::result, Required), field("explain", &D::explain, Required),
        field("text", &D::text, Required),     field("dimId", &D::dimId, Required),
        field("score", &D::score, Required),   field("value", &D::value, Required),
    };
    return s;
}

const RecordSchema<QuizRadioMessage>& QuizRadioMessage::schema() {
    using D = QuizRadioMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::returnable<D>(),
        mf::nodeId<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("info", &D::info, Required),
        field("cur", &D::cur, Required),
        field("total", &D::total, Required),
        field("index", &D::index, Required),
        field("label", &D::label, Required),
        field("value", &D::value, Required),
        field("nextAction", &D::nextAction, Required),
    };
    return s;
}

const RecordSchema<QuizSelectMessage>& QuizSelectMessage::schema() {
    using D = QuizSelectMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::returnable<D>(),
        mf::nodeId<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("info", &D::info, Required),
        field("cur", &D::cur, Required),
        field("value", &D::value, Required),
        field("label", &D::label, Required),
        field("index", &D::index, Required),
        field("total", &D::total, Required),
        field("nextAction", &D::nextAction, Required),
    };
    return s;
}

const RecordSchema<QuizSliderMessage>& QuizSliderMessage::schema() {
    using D = QuizSliderMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("info", &D::info, Required),
        field("cur", &D::cur, Required),
        field("label", &D::label, Required),
        field("total", &D::total, Required),
        field("nextAction", &D::nextAction, Required),
    };
    return s;
}

const RecordSchema<QuizFillMessage>& QuizFillMessage::schema() {
    using D = QuizFillMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::returnable<D>(),
        mf::nodeId<D>(),
        field("info", &D::info, Required),
        field("cur", &D::cur, Required),
        field("total", &D::total, Required),
        field("label", &D::label, Required),
        field("value", &D::value, Required),
        field("nextAction", &D::nextAction, Required),
    };
    return s;
}

const RecordSchema<QuizExplainMessage>& QuizExplainMessage::schema() {
    using D = QuizExplainMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::nodeId<D>({}),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("img", &D::img),
        field("dims", &D::dims, Required),
        field("jsonId", &D::jsonId, Required),
        field("mode", &D::mode, Required),
        field("options", &D::options, Required),
        field("showScoreBar", &D::showScoreBar, Required),
    };
    return s;
}

const RecordSchema<DimsReportMessage>& DimsReportMessage::schema() {
    using D = DimsReportMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("jsonId", &D::jsonId, Required),
        field("dims", &D::dims, Required),
        field("showScoreBar", &D::showScoreBar),
        field("img", &D::img),
        field("options", &D::options),
    };
    return s;
}

const RecordSchema<TestReportMessage>& TestReportMessage::schema() {
    using D = TestReportMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::id<D>(),
        mf::type<D>(),
        mf::returnable<D>(),
        mf::nodeId<D>(),
        mf::chatId<D>(),
        mf::tplId<D>(),
        mf::widgetId<D>(),
        field("jsonId", &D::jsonId, Required),
        field("average", &D::average, Required),
        field("img", &D::img, Required),
        field("dims", &D::dims, Required),
    };
    return s;
}

const RecordSchema<ArithmeticMessage>& ArithmeticMessage::schema() {
    using D = ArithmeticMessage;
    static const RecordSchema<D> s{
        mf::author<D>(),
        mf::timestamp<D>(),
        mf::id<D>(),
        mf::sendObj<D>(),
        mf::type<D>(),
        mf::tplId<D>(),
        field("info", &D::info, Required),
    };
    return s;
}

}  // namespace qd::models
