#pragma once

#include "framework/core/json.h"

#include <QString>

namespace qd::framework {

enum class SlsLevel { Debug, Info, Warning, Error };

// What part of the application a "sendLog" record comes from.
enum class SlsEvent { Sys, Sdk, Http, Wss, Push, Action, Auth, Record, Gate, Chat, Device, Exit };

// "debug", "info", "warning", "error".
QString slsLevelName(SlsLevel level);
// "sys", "sdk", "http", "wss", "push", "action", "auth", "record", "gate", "chat", "device", "exit".
QString slsEventName(SlsEvent event);

// The argument of the "sendLog" event. Its content never carries tokens, passwords or signatures.
struct LogInfo {
    SlsLevel level = SlsLevel::Info;
    SlsEvent event = SlsEvent::Sys;
    QString content;

    // {"level", "event", "content"}; there is no reader.
    Json toJson() const;

    bool operator==(const LogInfo&) const = default;
};

}  // namespace qd::framework
