#include "framework/constants/input_type.h"

#include "framework/core/application.h"
#include "framework/core/text_checks.h"

#include <array>

namespace qd::framework {

namespace {

struct InputCheck {
    int type;
    bool (*accepts)(const QString&);
    QStringView toast;
};

constexpr std::array<InputCheck, 7> kChecks{{
    {2, &isNumber, u"请输入数字"},
    {3, &isEnglish, u"请输入英文"},
    {4, &isChinese, u"请输入中文"},
    {5, &isEmail, u"请输入正确的邮箱"},
    {6, &isMobile, u"请输入正确的手机号"},
    {7, &isPassword, u"请输入正确的密码"},
    {8, &isEnAndNum, u"请输入英文/数字"},
}};

struct MediaRow {
    QStringView ending;
    QStringView mediaType;
};

// Tried in order; the first match wins.
constexpr std::array<MediaRow, 21> kMediaTypes{{
    {u".jpg", u"image/jpeg"},      {u".jpeg", u"image/jpeg"},     {u".png", u"image/png"},
    {u".gif", u"image/gif"},       {u".webp", u"image/webp"},     {u".bmp", u"image/bmp"},
    {u".tiff", u"image/tiff"},     {u".tif", u"image/tiff"},      {u".ico", u"image/vnd.microsoft.icon"},
    {u".svg", u"image/svg+xml"},   {u".mp4", u"video/mp4"},       {u".mkv", u"video/x-matroska"},
    {u".mov", u"video/quicktime"}, {u".avi", u"video/x-msvideo"}, {u".flv", u"video/x-flv"},
    {u".wmv", u"video/x-ms-wmv"},  {u".mp3", u"audio/mp3"},       {u".wav", u"audio/wav"},
    {u".ogg", u"audio/ogg"},       {u".flac", u"audio/flac"},     {u".aac", u"audio/aac"},
}};

}  // namespace

bool InputType::validate(const QString& text, int type) {
    if (text.isEmpty()) {
        Application::toast(QStringLiteral("请输入内容"));
        return false;
    }
    for (const InputCheck& check : kChecks) {
        if (check.type != type) {
            continue;
        }
        if (check.accepts(text)) {
            return true;
        }
        Application::toast(check.toast.toString());
        return false;
    }
    return true;
}

QString InputType::toMediaType(const QString& fileName) {
    const QString name = fileName.toLower();
    if (!name.isEmpty()) {
        for (const MediaRow& row : kMediaTypes) {
            if (name.endsWith(row.ending)) {
                return row.mediaType.toString();
            }
        }
    }
    return QStringLiteral("unknown");
}

}  // namespace qd::framework
