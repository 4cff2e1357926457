#pragma once

#include <QString>

namespace qd::tessary {

// A rough Markdown text of an HTML page for the model: scripts and styles dropped, headings,
// emphasis, code, links, images, paragraphs, line breaks and lists rewritten, other tags removed,
// five entities decoded, runs of blank lines folded. Tag names match whole ("<b" never takes
// "<body>"). Linear in the page for unclosed tags: a pair rule only looks before its last closing tag.
QString htmlToMarkdown(const QString& html);

}  // namespace qd::tessary
