#include "framework/models/embedding/id_embedding.h"

namespace qd::framework {

const RecordSchema<IdEmbedding>& IdEmbedding::schema() {
    static const RecordSchema<IdEmbedding> s{
        field("id", &IdEmbedding::id),
        field("vector", &IdEmbedding::vector, Required),
    };
    return s;
}

}  // namespace qd::framework
