#pragma once

#include <QString>

namespace qd::framework {

// Kinds of content items (dialogue, article, audio, ...).
class ContentType {
public:
    ContentType() = delete;

    // The kind's word for 1..20 ("对话", "文章", ...); "记录" for 11, any other and any negative number.
    static QString toName(int code);
};

}  // namespace qd::framework
