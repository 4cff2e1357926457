#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace qd::tessary {

class BaseProvider;

// Makes the provider instance for a provider id; null for an id without a provider class.
using ProviderFactory = std::function<std::shared_ptr<BaseProvider>(const QString& providerId)>;

// The application's provider classes by id: "anthropic", "openai", "volcengine", "aliyun",
// "siliconflow", "pllm", "deepseek".
std::shared_ptr<BaseProvider> createProvider(const QString& providerId);

}  // namespace qd::tessary
