#include "tessary/core/provider/provider_factory.h"

#include "tessary/core/provider/providers/aliyun_provider.h"
#include "tessary/core/provider/providers/anthropic_provider.h"
#include "tessary/core/provider/providers/deepseek_provider.h"
#include "tessary/core/provider/providers/openai_provider.h"
#include "tessary/core/provider/providers/pllm_provider.h"
#include "tessary/core/provider/providers/siliconflow_provider.h"
#include "tessary/core/provider/providers/volcengine_provider.h"

#include <QHash>

namespace qd::tessary {

namespace {

template <class P>
std::shared_ptr<BaseProvider> make() {
    return std::make_shared<P>();
}

}  // namespace

std::shared_ptr<BaseProvider> createProvider(const QString& providerId) {
    using Maker = std::shared_ptr<BaseProvider> (*)();
    static const QHash<QString, Maker> table{
        {QStringLiteral("anthropic"), &make<AnthropicProvider>},
        {QStringLiteral("openai"), &make<OpenAIProvider>},
        {QStringLiteral("volcengine"), &make<VolcEngineProvider>},
        {QStringLiteral("aliyun"), &make<AliyunProvider>},
        {QStringLiteral("siliconflow"), &make<SiliconFlowProvider>},
        {QStringLiteral("pllm"), &make<PllmProvider>},
        {QStringLiteral("deepseek"), &make<DeepSeekProvider>},
    };
    const Maker maker = table.value(providerId);
    return maker ? maker() : nullptr;
}

}  // namespace qd::tessary
