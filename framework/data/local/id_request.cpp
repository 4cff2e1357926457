#include "framework/data/local/id_request.h"

namespace qd::framework {

const RecordSchema<IdRequest>& IdRequest::schema() {
    static const RecordSchema<IdRequest> s{
        field("id", &IdRequest::id),
    };
    return s;
}

}  // namespace qd::framework
