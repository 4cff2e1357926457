#include "framework/constants/content_type.h"

#include <array>

namespace qd::framework {

namespace {

// Content type codes 1 to 20; 11 has no name of its own.
constexpr std::array<const char16_t*, 20> kContentTypeNames = {
    u"对话", u"文章", u"音频", u"教学视频", u"问卷", u"冥想", u"活动",     u"工具",     u"写作",   u"呼吸",
    u"记录", u"引导", u"心情", u"日常",     u"打卡", u"方案", u"课堂练习", u"课后考试", u"虚拟人", u"待办",
};

}  // namespace

QString ContentType::toName(int code) {
    if (code < 1 || code > int(kContentTypeNames.size())) {
        return QStringLiteral("记录");
    }
    return QString::fromUtf16(kContentTypeNames[std::size_t(code - 1)]);
}

}  // namespace qd::framework
