#pragma once

#include "tessary/widgets/parts/message_part.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace qd::tessary {

// The process-wide map from a part's type name to the view that shows it, filled on first use
// with the eleven part kinds and never cleared. Names match exactly (no case folding or trimming);
// an unregistered name gets the unknown-part card.
class PartWidgetRegistry {
public:
    using Builder = std::function<QWidget*(QWidget* context, const MessagePart& part)>;

    PartWidgetRegistry() = delete;

    // Registers the eleven kinds when the map is empty.
    static void initialize();
    // Stores (or replaces) the builder of `type`.
    static void registerBuilder(const QString& type, Builder builder);
    // The builder of exactly `type`, or null.
    static const Builder* getBuilder(const QString& type);
    static QWidget* buildPart(QWidget* context, const MessagePart& part);
    static QWidget* buildUnknownPart(const MessagePart& part);
    // The registered names, in the order they were first registered.
    static QStringList registeredTypes();
};

}  // namespace qd::tessary
