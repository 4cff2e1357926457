#pragma once

#include <QRegularExpression>
#include <QString>

#include <array>
#include <memory>
#include <utility>

namespace qd::widgets {

// A regular expression for the renderer's scans, which match thousands of times per text:
// QRegularExpression allocates a match object and PCRE2 match data on every call, which costs
// more than most of these matches. This compiles the pattern with the options
// QRegularExpression gives PCRE2 (UTF-16, the same flags, JIT for complete and both partial
// modes) and matches under the same JIT stack policy (the machine stack, then a 512 KiB stack
// when that runs out), and reports what QRegularExpression reports (a partial match starts
// the longest look-behind earlier than PCRE2 says). The whole match's extent and that of the
// first two groups are reported.
class MdRegex {
public:
    enum class Mode { Normal, PartialHard };
    struct Match {
        enum class Kind { None, Full, Partial };
        static constexpr int kGroups = 3;
        Kind kind = Kind::None;
        qsizetype start = -1;
        qsizetype end = -1;
        // Group n's extent (0: the whole match); -1 when it took no part.
        std::array<std::pair<qsizetype, qsizetype>, kGroups> groups{};
        bool hasMatch() const { return kind == Kind::Full; }
        bool hasPartialMatch() const { return kind == Kind::Partial; }
        // Group n of a match in `text` (a null text when it took no part).
        QString captured(const QString& text, int n) const {
            const auto [from, to] = groups[size_t(n)];
            return hasMatch() && from >= 0 ? text.mid(from, to - from) : QString();
        }
    };

    MdRegex(const QString& pattern, QRegularExpression::PatternOptions flags);
    ~MdRegex();
    MdRegex(const MdRegex&) = delete;
    MdRegex& operator=(const MdRegex&) = delete;

    bool isValid() const { return code_ != nullptr; }
    // Whether `text` is valid UTF-16 (every surrogate in a pair): what PCRE2 checks a subject
    // for, read four units at a time.
    static bool isValidUtf16(QStringView text);
    // The first match in `text` at or after `offset`. `anchored`: only at `offset`. `validUtf16`:
    // the caller knows the text is valid UTF-16 (else it is checked, and an invalid text has no
    // match).
    Match match(const QString& text, qsizetype offset, Mode mode = Mode::Normal, bool anchored = false,
                bool validUtf16 = false) const;

private:
    struct Code;
    Code* code_ = nullptr;
};

}  // namespace qd::widgets
