#pragma once

#include "models/nodes/base_node_data.h"

// The common keys of every node class, for the classes' field lists.
namespace qd::models::node_fields {

template <class D>
auto text() {
    return framework::field<D>("text", &BaseNodeData::text, framework::Required);
}
template <class D>
auto nodeId() {
    return framework::field<D>("nodeId", &BaseNodeData::nodeId, framework::Required);
}
template <class D>
auto nodeType() {
    return framework::field<D>("nodeType", &BaseNodeData::nodeType, framework::Required);
}
// Only the exercise nodes read "marks"; absent or null keeps the empty list.
template <class D>
auto marks() {
    return framework::field<D>("marks", &BaseNodeData::marks);
}

}  // namespace qd::models::node_fields
