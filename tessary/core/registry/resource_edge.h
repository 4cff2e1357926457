#pragma once

#include "models/resource/resource_urn.h"

#include <QString>

namespace qd::tessary {

enum class ResourceEdgeKind { exposes, requires_ };

// "ResourceEdgeKind.exposes" / "ResourceEdgeKind.requires".
QString resourceEdgeKindText(ResourceEdgeKind kind);

// A directed edge of the resource graph: `from` exposes `to`, or `to` provides a capability `from`
// requires. Equal when both URN texts and the kind agree.
struct ResourceEdge {
    models::ResourceUrn from;
    models::ResourceUrn to;
    ResourceEdgeKind kind = ResourceEdgeKind::exposes;

    // The identity of the edge within its set.
    QString identity() const;
    // "Edge(exposes: urn:... → urn:...)".
    QString toString() const;
    bool operator==(const ResourceEdge& other) const {
        return kind == other.kind && from == other.from && to == other.to;
    }
};

}  // namespace qd::tessary
