#include "models/item/comment_detail_item.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<CommentDetailItem>& CommentDetailItem::schema() {
    using R = CommentDetailItem;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),           field("userId", &R::userId, Required),
        field("content", &R::content, Required), field("createTime", &R::createTime, Required),
        field("userInfo", &R::userInfo),
    };
    return s;
}

}  // namespace qd::models
