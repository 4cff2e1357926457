#pragma once

#include "tessary/core/provider/option_map.h"

#include <QString>

namespace qd::tessary {

// The application has no thinking mode: this writes each provider's own switch that turns the
// model's separate reasoning output off ("thinking" for DeepSeek, "enable_thinking" for Aliyun and
// SiliconFlow, "chat_template_kwargs" for the gateway) and removes the other providers' switches
// that would contradict it. Returns a new map.
OptionMap resolveProviderReasoningOptions(const OptionMap& options, const QString& providerId);

}  // namespace qd::tessary
