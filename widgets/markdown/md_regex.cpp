#include "widgets/markdown/md_regex.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <cstring>

namespace qd::widgets {

namespace {

// Per thread, as QRegularExpression keeps them: the JIT stack once the machine stack ran out,
// match data for the whole match and the match context that hands out that stack.
struct ThreadState {
    pcre2_jit_stack* stack = nullptr;
    pcre2_match_data* data = pcre2_match_data_create(MdRegex::Match::kGroups, nullptr);
    pcre2_match_context* context = pcre2_match_context_create(nullptr);

    ThreadState() {
        pcre2_jit_stack_assign(
            context, [](void* self) { return static_cast<ThreadState*>(self)->stack; }, this);
    }
    ~ThreadState() {
        pcre2_match_context_free(context);
        pcre2_match_data_free(data);
        pcre2_jit_stack_free(stack);
    }
    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;
};

ThreadState& threadState() {
    // A plain pointer is read without the check for construction that a thread-local object
    // with a constructor costs on every use.
    thread_local ThreadState* cached = nullptr;
    if (cached == nullptr) {
        thread_local ThreadState state;
        cached = &state;
    }
    return *cached;
}

}  // namespace

bool MdRegex::isValidUtf16(QStringView text) {
    const char16_t* data = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (i + 4 <= n) {
            quint64 word;
            std::memcpy(&word, data + i, sizeof(word));
            // A unit is a surrogate when its top five bits are 11011: such a lane is zero here.
            const quint64 lanes = (word & 0xF800F800F800F800ULL) ^ 0xD800D800D800D800ULL;
            if (((lanes - 0x0001000100010001ULL) & ~lanes & 0x8000800080008000ULL) == 0) {
                i += 4;
                continue;
            }
        }
        const char16_t c = data[i];
        if ((c & 0xF800) != 0xD800) {
            ++i;
            continue;
        }
        // A high surrogate followed by a low one.
        if (c >= 0xDC00 || i + 1 >= n || (data[i + 1] & 0xFC00) != 0xDC00) {
            return false;
        }
        i += 2;
    }
    return true;
}

struct MdRegex::Code {
    pcre2_code* code;
    // JIT compiled: a checked subject can go straight to the compiled code.
    bool jit;
    // QRegularExpression moves the start of a partial match back by the longest look-behind.
    qsizetype maxLookBehind;
};

MdRegex::MdRegex(const QString& pattern, QRegularExpression::PatternOptions flags) {
    uint32_t options = PCRE2_UTF;
    if (flags & QRegularExpression::CaseInsensitiveOption) {
        options |= PCRE2_CASELESS;
    }
    if (flags & QRegularExpression::DotMatchesEverythingOption) {
        options |= PCRE2_DOTALL;
    }
    if (flags & QRegularExpression::MultilineOption) {
        options |= PCRE2_MULTILINE;
    }
    Q_ASSERT_X(!(flags & ~(QRegularExpression::CaseInsensitiveOption |
                           QRegularExpression::DotMatchesEverythingOption | QRegularExpression::MultilineOption)),
               "MdRegex", "unsupported pattern option");
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), PCRE2_SIZE(pattern.size()),
                                     options, &error, &errorOffset, nullptr);
    if (code == nullptr) {
        return;
    }
    const bool jit =
        pcre2_jit_compile(code, PCRE2_JIT_COMPLETE | PCRE2_JIT_PARTIAL_SOFT | PCRE2_JIT_PARTIAL_HARD) == 0;
    uint32_t lookBehind = 0;
    pcre2_pattern_info(code, PCRE2_INFO_MAXLOOKBEHIND, &lookBehind);
    code_ = new Code{code, jit, qsizetype(lookBehind)};
}

MdRegex::~MdRegex() {
    if (code_ != nullptr) {
        pcre2_code_free(code_->code);
        delete code_;
    }
}

MdRegex::Match MdRegex::match(const QString& text, qsizetype offset, Mode mode, bool anchored,
                              bool validUtf16) const {
    Match m;
    if (code_ == nullptr || offset < 0 || offset > text.size()) {
        return m;
    }
    // The whole text checked here, faster than PCRE2 checks its part of it, lets the compiled
    // code run directly; a text that fails is left to PCRE2 (which may find its part valid).
    validUtf16 = validUtf16 || isValidUtf16(text);
    uint32_t options = 0;
    if (mode == Mode::PartialHard) {
        options |= PCRE2_PARTIAL_HARD;
    }
    if (anchored) {
        options |= PCRE2_ANCHORED;
    }
    if (validUtf16) {
        options |= PCRE2_NO_UTF_CHECK;
    }
    ThreadState& state = threadState();
    // (constData: utf16 would copy a text made with fromRawData, to end it in a null)
    const auto subject = reinterpret_cast<PCRE2_SPTR>(text.constData());
    // pcre2_match checks its arguments and the subject, then runs the compiled code; with a
    // checked subject and no option the compiled code lacks (anchoring), that code runs directly.
    const bool direct = code_->jit && validUtf16 && !anchored;
    const auto run = [&] {
        return direct ? pcre2_jit_match(code_->code, subject, PCRE2_SIZE(text.size()), PCRE2_SIZE(offset),
                                        options & ~uint32_t(PCRE2_NO_UTF_CHECK), state.data, state.context)
                      : pcre2_match(code_->code, subject, PCRE2_SIZE(text.size()), PCRE2_SIZE(offset), options,
                                    state.data, state.context);
    };
    int rc = run();
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT && state.stack == nullptr) {
        state.stack = pcre2_jit_stack_create(32 * 1024, 512 * 1024, nullptr);
        rc = run();
    }
    // 0: a match, with more groups than the match data holds.
    if (rc >= 0 || rc == PCRE2_ERROR_PARTIAL) {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(state.data);
        m.kind = rc == PCRE2_ERROR_PARTIAL ? Match::Kind::Partial : Match::Kind::Full;
        m.start = qsizetype(ovector[0]);
        m.end = qsizetype(ovector[1]);
        if (m.kind == Match::Kind::Partial) {
            m.start -= code_->maxLookBehind;
        }
        // A partial match reports no groups; rc 0: every group the data holds took part or not.
        const int reported = rc == PCRE2_ERROR_PARTIAL ? 1 : (rc == 0 ? Match::kGroups : rc);
        for (int n = 0; n < Match::kGroups; ++n) {
            const bool set = n < reported && ovector[2 * n] != PCRE2_UNSET;
            m.groups[size_t(n)] = set ? std::pair{qsizetype(ovector[2 * n]), qsizetype(ovector[2 * n + 1])}
                                      : std::pair{qsizetype(-1), qsizetype(-1)};
        }
    }
    return m;
}

}  // namespace qd::widgets
