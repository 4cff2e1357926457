#pragma once

#include "framework/core/json.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// A lenient view over one raw entry of the resource library: it keeps the map and reads a key
// only when asked, so a malformed value gives null instead of a failure. Integers: an integer as
// it is, another number truncated, any other value's text parsed as a decimal integer (null when
// it is none). Texts: any value's text form, null for null and for the empty text.
class LibraryRawVo {
public:
    explicit LibraryRawVo(framework::Json raw = framework::Json::object()) : raw_(std::move(raw)) {}

    static LibraryRawVo fromJson(const framework::Json& map) { return LibraryRawVo(map); }

    std::optional<qint64> id() const { return integer("id"); }
    std::optional<QString> name() const { return text("name"); }

    const framework::Json& raw() const { return raw_; }

protected:
    std::optional<qint64> integer(const char* key) const;
    std::optional<QString> text(const char* key) const;

private:
    framework::Json raw_;
};

// A library configuration item (a questionnaire's or a tool's) with its language, length and
// presentation texts.
class LibraryConfigVo : public LibraryRawVo {
public:
    using LibraryRawVo::LibraryRawVo;

    std::optional<qint64> language() const { return integer("language"); }
    std::optional<qint64> minutes() const { return integer("minutes"); }
    std::optional<QString> intro() const { return text("intro"); }
    std::optional<QString> img() const { return text("img"); }
    std::optional<QString> subName() const { return text("subName"); }
};

// A questionnaire of the resource library; built around the whole map, no key read at once.
class QuizConfig : public LibraryConfigVo {
public:
    using LibraryConfigVo::LibraryConfigVo;
    static QuizConfig fromJson(const framework::Json& map) { return QuizConfig(map); }
};

// A tool of the resource library; built around the whole map, no key read at once.
class ToolsConfig : public LibraryConfigVo {
public:
    using LibraryConfigVo::LibraryConfigVo;
    static ToolsConfig fromJson(const framework::Json& map) { return ToolsConfig(map); }
};

}  // namespace qd::models
