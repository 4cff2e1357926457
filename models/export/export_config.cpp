#include "models/export/export_config.h"

#include <array>
#include <string_view>

namespace qd::models {

using framework::field;

namespace {

constexpr std::array<std::string_view, 3> kSchemeNames{"timeSeries", "multiSheet", "wideSnapshot"};
constexpr std::array<std::string_view, 3> kFormatNames{"excel", "csv", "json"};

template <class Enum, std::size_t N>
void readName(const framework::Json& json, Enum& out, const framework::JsonPath& path,
              const std::array<std::string_view, N>& names) {
    if (!json.is_string()) {
        path.failType("a string", json);
    }
    const auto& text = *json.get_ptr<const framework::Json::string_t*>();
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text) {
            out = Enum(i);
            return;
        }
    }
    path.fail(QStringLiteral("unknown value"));
}

}  // namespace

const framework::RecordSchema<ExportConfig>& ExportConfig::schema() {
    using R = ExportConfig;
    static const framework::RecordSchema<R> s{
        field("scheme", &R::scheme),
        field("format", &R::format),
        field("startTime", &R::startTime),
        field("endTime", &R::endTime),
        field("dataTypes", &R::dataTypes),
        field("groupId", &R::groupId),
        field("completionThreshold", &R::completionThreshold),
        field("deduplicate", &R::deduplicate),
    };
    return s;
}

ExportConfig ExportConfig::defaults(const QDateTime& now) {
    const QDate today = now.toLocalTime().date();
    ExportConfig config;
    config.startTime = QDateTime(today, QTime(0, 0)).toMSecsSinceEpoch() - 604'800'000;
    config.endTime = QDateTime(today, QTime(23, 59, 59)).toMSecsSinceEpoch();
    return config;
}

ExportConfig ExportConfig::copyWith(std::optional<ExportScheme> newScheme,
                                    std::optional<ExportFormat> newFormat, std::optional<qint64> newStart,
                                    std::optional<qint64> newEnd) const {
    ExportConfig copy;
    copy.scheme = newScheme.value_or(scheme);
    copy.format = newFormat.value_or(format);
    copy.startTime = newStart.value_or(startTime);
    copy.endTime = newEnd.value_or(endTime);
    copy.groupId = groupId;
    return copy;
}

const framework::RecordSchema<ExportResult>& ExportResult::schema() {
    using R = ExportResult;
    static const framework::RecordSchema<R> s{
        field("success", &R::success),           field("filePath", &R::filePath),
        field("fileSize", &R::fileSize),         field("recordCount", &R::recordCount),
        field("errorMessage", &R::errorMessage), field("durationMs", &R::durationMs),
    };
    return s;
}

}  // namespace qd::models

namespace qd::framework {

void JsonCodec<models::ExportScheme>::read(const Json& json, models::ExportScheme& out,
                                           const JsonPath& path) {
    models::readName(json, out, path, models::kSchemeNames);
}

Json JsonCodec<models::ExportScheme>::write(models::ExportScheme value) {
    return std::string(models::kSchemeNames[std::size_t(value)]);
}

void JsonCodec<models::ExportFormat>::read(const Json& json, models::ExportFormat& out,
                                           const JsonPath& path) {
    models::readName(json, out, path, models::kFormatNames);
}

Json JsonCodec<models::ExportFormat>::write(models::ExportFormat value) {
    return std::string(models::kFormatNames[std::size_t(value)]);
}

}  // namespace qd::framework
