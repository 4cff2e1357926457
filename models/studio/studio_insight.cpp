#include "models/studio/studio_insight.h"

#include "framework/models/user_data/user_data_factory.h"

namespace qd::models {

using framework::field;
using framework::Required;

StudioInsight::StudioInsight() {
    userId = 0;
}

const framework::RecordSchema<StudioInsight>& StudioInsight::schema() {
    using R = StudioInsight;
    static const framework::RecordSchema<R> s{
        field<R>("id", &R::id),
        field<R>("text", &R::text),
        field<R>("createTime", &R::createTime),
        field<R>("title", &R::title),
        field<R>("jsonId", &R::jsonId),
        field<R>("flowType", &R::flowType),
        field<R>("img", &R::img),
        field<R>("userId", &R::userId, Required),
        field<R>("startTime", &R::startTime),
        field<R>("endTime", &R::endTime),
        field<R>("product", &R::product),
        field<R>("agentId", &R::agentId),
        field<R>("triggerId", &R::triggerId),
        field<R>("input", &R::input),
        field<R>("output", &R::output),
        field<R>("message", &R::message),
        field<R>("updateTime", &R::updateTime, Required),
        field<R>("userInfo", &R::userInfo),
    };
    return s;
}

framework::Json StudioInsight::toJson() const {
    return schema().write(*this);
}

QString StudioInsight::label() const {
    return QStringLiteral("AI 洞察");
}

QString StudioInsight::content() const {
    return output && !output->isEmpty() ? *output : QStringLiteral("暂无内容");
}

void StudioInsight::registerKind(framework::UserDataFactory& factory) {
    factory.registerKind<StudioInsight>(QStringLiteral("studio_insight"));
}

}  // namespace qd::models
