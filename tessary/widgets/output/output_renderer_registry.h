#pragma once

#include "tessary/core/output/output_envelope.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace qd::tessary {

// The process-wide map from an output block's lower-cased type name to its card, filled on first
// lookup with the seven known types ("unknown" has none: callers show UnknownOutputBlockWidget).
class OutputRendererRegistry {
public:
    using Builder = std::function<QWidget*(QWidget* context, const OutputBlock& block)>;

    OutputRendererRegistry() = delete;

    static void initialize();
    // Stores under the trimmed, lower-cased name; a blank name raises std::invalid_argument
    // ("type: must not be empty").
    static void registerBuilder(const QString& type, Builder builder);
    // Initialises when empty; the builder under the lower-cased (not trimmed) name, or null.
    static const Builder* getBuilder(const QString& type);
    static QStringList registeredTypes();
    // The card of `block` looked up by `name`, the unknown-type card when there is none.
    static QWidget* build(QWidget* context, const QString& name, const OutputBlock& block);
};

}  // namespace qd::tessary
