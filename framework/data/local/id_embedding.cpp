#include "framework/data/local/id_embedding.h"

namespace qd::framework {

const RecordSchema<IdEmbedding>& IdEmbedding::schema() {
    static const RecordSchema<IdEmbedding> s{
        field("id", &IdEmbedding::id),
        field("vector", &IdEmbedding::vector),
    };
    return s;
}

}  // namespace qd::framework
