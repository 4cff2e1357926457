#include "tessary/widgets/output/output_renderer_registry.h"

#include "tessary/widgets/output/output_block_widgets.h"

#include "tessary/widgets/named_builders.h"

#include <stdexcept>

namespace qd::tessary {

namespace {

NamedBuilders<OutputRendererRegistry::Builder>& registry() {
    static NamedBuilders<OutputRendererRegistry::Builder> builders;
    return builders;
}

template <class Card>
OutputRendererRegistry::Builder cardBuilder() {
    return [](QWidget*, const OutputBlock& block) -> QWidget* { return new Card(block); };
}

}  // namespace

void OutputRendererRegistry::initialize() {
    if (!registry().isEmpty()) {
        return;
    }
    registerBuilder(QStringLiteral("markdown"), cardBuilder<MarkdownOutputBlockWidget>());
    registerBuilder(QStringLiteral("text"), cardBuilder<TextOutputBlockWidget>());
    registerBuilder(QStringLiteral("tag"), cardBuilder<TagOutputBlockWidget>());
    registerBuilder(QStringLiteral("table"), cardBuilder<TableOutputBlockWidget>());
    registerBuilder(QStringLiteral("mermaid"), cardBuilder<MermaidOutputBlockWidget>());
    registerBuilder(QStringLiteral("field"), cardBuilder<FieldOutputBlockWidget>());
    registerBuilder(QStringLiteral("citation"), cardBuilder<CitationOutputBlockWidget>());
}

void OutputRendererRegistry::registerBuilder(const QString& type, Builder builder) {
    const QString name = type.trimmed().toLower();
    if (name.isEmpty()) {
        throw std::invalid_argument("type: must not be empty");
    }
    registry().insert(name, std::move(builder));
}

const OutputRendererRegistry::Builder* OutputRendererRegistry::getBuilder(const QString& type) {
    if (registry().isEmpty()) {
        initialize();
    }
    return registry().find(type.toLower());
}

QStringList OutputRendererRegistry::registeredTypes() {
    return registry().names();
}

QWidget* OutputRendererRegistry::build(QWidget* context, const QString& name, const OutputBlock& block) {
    if (const Builder* builder = getBuilder(name)) {
        return (*builder)(context, block);
    }
    return new UnknownOutputBlockWidget(block);
}

}  // namespace qd::tessary
