#include "models/nodes/question_node_data.h"

#include "models/nodes/node_fields.h"

namespace qd::models {

using namespace framework;
namespace nf = node_fields;

const RecordSchema<ChoiceItemData>& ChoiceItemData::schema() {
    static const RecordSchema<ChoiceItemData> s{
        field("nodeId", &ChoiceItemData::nodeId, Required),
        field("text", &ChoiceItemData::text, Required),
        field("score", &ChoiceItemData::score, Required),
        field("index", &ChoiceItemData::index),
    };
    return s;
}

const RecordSchema<QuizExplainItemData>& QuizExplainItemData::schema() {
    using Q = QuizExplainItemData;
    static const RecordSchema<Q> s{
        field("explain", &Q::explain),
        field("originalTotal", &Q::originalTotal, Required),
        field("original", &Q::original),
        field("result", &Q::result),
        field("dimId", &Q::dimId, Required),
        field("score", &Q::score),
        field("text", &Q::text),
        field("testTotal", &Q::testTotal),
        field("value", &Q::value),
        field("settleType", &Q::settleType, Required),
        field("addition", &Q::addition),
    };
    return s;
}

const RecordSchema<NextQuizData>& NextQuizData::schema() {
    static const RecordSchema<NextQuizData> s{
        field("nodeId", &NextQuizData::nodeId, Required),
        field("dimId", &NextQuizData::dimId, Required),
        field("score", &NextQuizData::score, Required),
        field("index", &NextQuizData::index),
        field("text", &NextQuizData::text),
        field("items", &NextQuizData::items),
    };
    return s;
}

const RecordSchema<QuizRadioNodeData>& QuizRadioNodeData::schema() {
    using D = QuizRadioNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("key", &D::key),
        field("jsonId", &D::jsonId, Required),
        field("dimId", &D::dimId, Required),
        field("guidelines", &D::guidelines),
        field("options", &D::options, Required),
    };
    return s;
}

const RecordSchema<QuizSelectNodeData>& QuizSelectNodeData::schema() {
    using D = QuizSelectNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("key", &D::key),
        field("jsonId", &D::jsonId, Required),
        field("dimId", &D::dimId, Required),
        // Required and a string: null fails too.
        custom<D>(
            "guidelines",
            [](const Json& value, D& node, const JsonPath& path) {
                if (value.is_null()) {
                    path.failType("a string", value);
                }
                JsonCodec<QString>::read(value, node.guidelines.emplace(), path);
            },
            [](const D& node) { return framework::toJson(node.guidelines); }, Required),
        field("options", &D::options, Required),
    };
    return s;
}

const RecordSchema<QuizSliderNodeData>& QuizSliderNodeData::schema() {
    using D = QuizSliderNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("key", &D::key),
        field("jsonId", &D::jsonId, Required),
        field("dimId", &D::dimId, Required),
        field("guidelines", &D::guidelines),
        field("max", &D::max, Required),
        field("min", &D::min, Required),
        field("left", &D::left, Required),
        field("right", &D::right, Required),
        field("coe", &D::coe, Required),
        field("step", &D::step, Required),
        field("value", &D::value, Required),
    };
    return s;
}

const RecordSchema<QuizFillNodeData>& QuizFillNodeData::schema() {
    using D = QuizFillNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("jsonId", &D::jsonId, Required),
        field("dimId", &D::dimId, Required),
        field("guidelines", &D::guidelines),
        field("options", &D::options, Required),
        field("score", &D::score),
        field("referenceText", &D::referenceText),
        field("max", &D::max),
        field("maxLines", &D::maxLines),
    };
    return s;
}

const RecordSchema<QuizGuideNodeData>& QuizGuideNodeData::schema() {
    using D = QuizGuideNodeData;
    static const RecordSchema<D> s{nf::text<D>(), nf::nodeId<D>(), nf::nodeType<D>()};
    return s;
}

const RecordSchema<QuizSettleNodeData>& QuizSettleNodeData::schema() {
    using D = QuizSettleNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("dims", &D::dims, Required),
        field("showScoreBar", &D::showScoreBar),
    };
    return s;
}

const RecordSchema<SelectNodeData>& SelectNodeData::schema() {
    using D = SelectNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("key", &D::key, Required),
        field("max", &D::max, Required),
        field("style", &D::style, Required),
        field("options", &D::options, Required),
    };
    return s;
}

const RecordSchema<InputNodeData>& InputNodeData::schema() {
    using D = InputNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("inputType", &D::inputType),
        field("responsive", &D::responsive),
        field("placeholder", &D::placeholder),
        field("action", &D::action),
        field("key", &D::key),
        field("max", &D::max),
        field("maxLines", &D::maxLines),
        field("options", &D::options),
        field("dims", &D::dims),
        field("supports", &D::supports),
        field("scannerAble", &D::scannerAble),
        field("required", &D::required),
    };
    return s;
}

bool InputNodeData::voiceSupportOnly() const {
    if (!supports || supports->isEmpty()) {
        return false;
    }
    for (qint64 channel : *supports) {
        if (channel != 10) {
            return false;
        }
    }
    return true;
}

bool InputNodeData::supportsChannel(qint64 channel) const {
    return supports && supports->contains(channel);
}

const RecordSchema<SliderNodeData>& SliderNodeData::schema() {
    using D = SliderNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("sliderType", &D::sliderType, Required),
        field("max", &D::max, Required),
        field("min", &D::min, Required),
        field("left", &D::left, Required),
        field("right", &D::right, Required),
        field("step", &D::step, Required),
        field("key", &D::key, Required),
        field("value", &D::value, Required),
        field("start", &D::start, Required),
        field("end", &D::end, Required),
    };
    return s;
}

const RecordSchema<DatepickerNodeData>& DatepickerNodeData::schema() {
    using D = DatepickerNodeData;
    static const RecordSchema<D> s{
        nf::text<D>(),
        nf::nodeId<D>(),
        nf::nodeType<D>(),
        field("dateType", &D::dateType, Required),
        field("showType", &D::showType, Required),
        field("key", &D::key, Required),
    };
    return s;
}

}  // namespace qd::models
