#include "framework/core/log_info.h"

#include <array>
#include <string_view>

namespace qd::framework {

namespace {

constexpr std::array<std::string_view, 4> kLevelNames{"debug", "info", "warning", "error"};
constexpr std::array<std::string_view, 12> kEventNames{"sys",  "sdk",    "http", "wss",  "push",   "action",
                                                       "auth", "record", "gate", "chat", "device", "exit"};

std::string_view levelName(SlsLevel level) {
    return kLevelNames.at(std::size_t(level));
}

std::string_view eventName(SlsEvent event) {
    return kEventNames.at(std::size_t(event));
}

}  // namespace

QString slsLevelName(SlsLevel level) {
    const auto name = levelName(level);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString slsEventName(SlsEvent event) {
    const auto name = eventName(event);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

Json LogInfo::toJson() const {
    Json json = Json::object();
    json["level"] = std::string(levelName(level));
    json["event"] = std::string(eventName(event));
    json["content"] = toStdString(content);
    return json;
}

}  // namespace qd::framework
