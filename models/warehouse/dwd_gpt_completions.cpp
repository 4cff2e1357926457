#include "models/warehouse/dwd_gpt_completions.h"

#include "framework/models/common/time_format.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdGptCompletions>& DwdGptCompletions::schema() {
    using R = DwdGptCompletions;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("userId", &R::userId, Required),
        field("jsonId", &R::jsonId, Required),
        field("flowType", &R::flowType, Required),
        field("tableId", &R::tableId, Required),
        field("tableType", &R::tableType, Required),
        field("type", &R::type, Required),
        field("code", &R::code),
        field("tags", &R::tags),
        field("source", &R::source),
        field("instruct", &R::instruct),
        field("input", &R::input),
        field("output", &R::output),
        field("comments", &R::comments),
        field("model", &R::model, Required),
        field("temperature", &R::temperature, Required),
        field("score", &R::score, Required),
        field("status", &R::status, Required),
        field("createTime", &R::createTime, Required),
        field("updateTime", &R::updateTime, Required),
        field("good", &R::good, Required),
        field("bad", &R::bad, Required),
        field("comment", &R::comment, Required),
    };
    return s;
}

QString DwdGptCompletions::createTimeStr() const {
    return framework::formatLocalTime(createTime, QStringLiteral("MM-dd HH:mm"));
}

QString DwdGptCompletions::outputStr() const {
    const QString text = output.value_or(QString());
    if (!text.contains(QLatin1Char('\n'))) {
        return text;
    }
    QString out = text;
    out.replace(QStringLiteral("/\n"), QStringLiteral("\n"));
    return out;
}

}  // namespace qd::models
