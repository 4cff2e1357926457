#include "framework/models/navigation/id_content_request.h"

namespace qd::framework {

const RecordSchema<IdContentRequest>& IdContentRequest::schema() {
    static const RecordSchema<IdContentRequest> s{
        field("id", &IdContentRequest::id),
        field("content", &IdContentRequest::content),
    };
    return s;
}

}  // namespace qd::framework
