// Model text rendered as Markdown: the component engine on the whole text, then the same text
// streamed in chunks, given whole and appended as they come, where each chunk's spans must equal
// a fresh render of the text so far; Mermaid sources parsed as flowcharts.

#include "framework/ui/theme/theme.h"
#include "fuzz/fuzz_support.h"
#include "widgets/markdown/flowchart.h"
#include "widgets/markdown/gpt_markdown.h"
#include "widgets/markdown/markdown_stream.h"

using namespace qd::widgets;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Rendering is quadratic in the worst case by design of its patterns; keep inputs short.
    if (size > 4096) {
        return 0;
    }
    static const MdContext context =
        MdContext::fromTheme(qd::framework::theme(qd::framework::Brightness::Light));
    static const GptMarkdownConfig config = GptMarkdown::config(context, std::nullopt, {}, {});
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)dumpSpans(GptMarkdown::render(context, text, std::nullopt));
    MarkdownStream stream;
    MarkdownStream appended;
    const qsizetype step = std::max<qsizetype>(1, text.size() / 12);
    for (qsizetype from = 0, n = std::min(step, text.size()); n > 0;
         from = n, n = n == text.size() ? 0 : std::min(n + step, text.size())) {
        const QString chunk = GptMarkdown::normalize(text.left(n));
        const QString fresh = dumpSpans(GptMarkdown::render(context, chunk, std::nullopt));
        if (dumpSpans(stream.render(context, chunk, config)) != fresh) {
            qd::fuzz::fail("a streamed chunk differs from a fresh render");
        }
        if (dumpSpans(appended.append(context, QStringView(text).mid(from, n - from), config)) != fresh) {
            qd::fuzz::fail("an appended chunk differs from a fresh render");
        }
    }
    (void)Flowchart::parse(text);
    return 0;
}
