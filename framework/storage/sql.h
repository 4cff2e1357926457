#pragma once

#include <QString>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace qd::framework {

// The text of one SQL statement (or a script for SqliteDatabase::exec). It converts implicitly only
// from a string literal, checked at compile time, so a string built at run time (and with it any
// value spliced into SQL) cannot reach SQLite by accident. Values always go through binding.
class Sql {
public:
    template <std::size_t N>
    consteval Sql(const char (&literal)[N]) : text_(literal, N - 1) {  // NOLINT: implicit on purpose
        static_assert(N > 1, "empty SQL text");
        for (std::size_t i = 0; i + 1 < N; ++i) {
            if (literal[i] == '\0') {
                throw "SQL text contains a NUL character";
            }
        }
    }

    // For statements that must be composed, such as a PRAGMA taking a number or a savepoint name.
    // Only ever from fixed identifiers and numbers of this program: never from user, file, server or
    // model input. Values still go through binding.
    static Sql composedFromTrustedParts(const QString& text) {
        Sql sql;
        sql.owned_ = std::make_shared<const std::string>(text.toStdString());
        sql.text_ = *sql.owned_;
        return sql;
    }

    // UTF-8 text as handed to SQLite.
    std::string_view text() const noexcept { return text_; }

private:
    Sql() = default;

    std::string_view text_;
    // Keeps composed text alive; empty for literals, which live for the whole program.
    std::shared_ptr<const std::string> owned_;
};

}  // namespace qd::framework
