// Writes the seed corpus of every fuzz target from the decoder fixtures the tests use:
// <folder>/<target>/seed-<n>.

#include "tessary/tests/office/zip_builder.h"
#include "testing/decoder_fixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fixtures = qd::test::fixtures;

namespace {

bool writeAll(const std::filesystem::path& folder, const std::vector<std::string>& seeds) {
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        std::ofstream out(folder / ("seed-" + std::to_string(i)), std::ios::binary | std::ios::trunc);
        out.write(seeds[i].data(), std::streamsize(seeds[i].size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (folder / ("seed-" + std::to_string(i))).c_str());
            return false;
        }
    }
    return true;
}

std::string bytesOf(const QByteArray& bytes) {
    return bytes.toStdString();
}

// One archive per reader, each prefixed with the byte that picks the reader.
std::vector<std::string> officeSeeds() {
    namespace office = qd::tessary::officetest;
    const QByteArray docx = office::docxOf(office::wordParagraph(QStringLiteral("Title"), QStringLiteral("Heading1")) +
                                               office::wordParagraph(QStringLiteral("A &amp; B")),
                                           R"(<w:style w:styleId="T"><w:name w:val="Heading 2"/></w:style>)",
                                           "<dc:title>Doc</dc:title>");
    const QByteArray xlsx = office::xlsxOf(
        office::workbookWithSheets({QStringLiteral("S1")}),
        {{QStringLiteral("xl/worksheets/sheet1.xml"),
          R"(<sheetData><c r="A1" t="s"><v>0</v></c><c r="B1" t="b"><v>1</v></c><c r="C3"/><c r="D4"><v>2</v></c></sheetData>)"}},
        "<sst><si><t>shared</t></si></sst>");
    const QByteArray pptx = office::pptxOf(
        {{QStringLiteral("ppt/slides/slide1.xml"), "<p:txBody><a:p><a:r><a:t>Hi</a:t></a:r></a:p></p:txBody>"},
         {QStringLiteral("ppt/notesSlides/notesSlide1.xml"), "<a:t>note</a:t>"}});
    return {std::string(1, '\0') + bytesOf(docx), std::string(1, '\1') + bytesOf(xlsx),
            std::string(1, '\2') + bytesOf(pptx), std::string(1, '\0') + "PK\3\4 not really"};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    // The event-stream target reads its first byte as the way to cut the body.
    std::vector<std::string> streams;
    for (const std::string& body : fixtures::eventStreamBodies()) {
        streams.push_back(std::string(1, '\x05') + body);
        streams.push_back(std::string(1, '\x40') + body);
    }
    std::vector<std::string> researchSeeds = fixtures::researchRecordTexts();
    for (std::string& score : fixtures::scoringRecordTexts()) {
        researchSeeds.push_back(std::move(score));
    }
    for (std::string& seed : fixtures::subjectRecordTexts()) {
        researchSeeds.push_back(std::move(seed));
    }
    const bool ok =
        writeAll(root / "socket_frame", fixtures::socketFrames()) &&
        writeAll(root / "event_stream", streams) && writeAll(root / "records", fixtures::recordTexts()) &&
        writeAll(root / "turn_stream", fixtures::eventStreamBodies()) &&
        writeAll(root / "dataset_rows", fixtures::datasetRowTexts()) &&
        writeAll(root / "device_records", fixtures::deviceRecordTexts()) &&
        writeAll(root / "agent_schema", fixtures::agentResultTexts()) &&
        writeAll(root / "preferences_file", fixtures::preferencesFiles()) &&
        writeAll(root / "box_store", fixtures::boxFiles()) &&
        writeAll(root / "standin_data", fixtures::standInDataFiles()) &&
        writeAll(root / "markdown",
                 {"# Plan\n\nSee **bold**, *it*, `code`, [a](http://a) [1] \\(x\\).\n\n- one\n  - two\n"
                  "1. n\n\n> [!TIP] t\n> b\n\n| a | b |\n|:-|-:|\n| 1 | 2 |\n",
                  "```mermaid\nflowchart LR\nsubgraph s [Box]\nA & B --> C\nend\nC --> s\n```",
                  "\\[x\n+ y\\] Title ---\n  ind\n```py\nx\n```  \n"}) &&
        writeAll(root / "praxis_csv", fixtures::praxisCsvFiles()) &&
        writeAll(root / "chat_flow", fixtures::chatFlowTexts()) &&
        writeAll(root / "server_session",
                 {std::string(R"([{"role":"user","content":"q"},{"role":"assistant","content":"a"}])") + '\0' +
                      R"({"uuid":"s","product":1,"messageIds":[{"id":"m1","ts":1000},{"id":"m2","ts":2000}],)"
                      R"("messageState":[{},{"toolCalls":[{"id":"c"}],"isThinking":true}],)"
                      R"("sandboxConfig":{"kivoId":"12"},"bizType":"kivo"})",
                  std::string(R"([{"content":"b"}, 7])") + '\0' + R"({"bizType":"kivo","kivoId":"3"})"}) &&
        writeAll(root / "json_dump_text", fixtures::chatFlowTexts()) &&
        writeAll(root / "research_records", researchSeeds) &&
        writeAll(root / "api_replies", fixtures::apiReplyTexts()) &&
        writeAll(root / "workbench_replies", fixtures::workbenchReplyTexts()) &&
        writeAll(root / "vfs_path", {"workspace://../x", "temp://../../x", "docs://out/../../x", "out/../x",
                                     "..\\..\\x", "skill://s/../x", "workspace://rel/../../ws/a",
                                     std::string("workspace://a\0/../..", 21), "loop/x", "/etc/passwd"}) &&
        writeAll(root / "agent_definition",
                 {R"({"agentId": "a", "title": "A", "tools": ["read_file", "grep"], "mode": "subagent",
                      "capabilityProfiles": {"r": ["read_file"], "x": ["bash"]}, "permission": {"bash": "deny"},
                      "output": {"format": "json", "schemaId": "r.v1", "strict": true}, "temperature": 0.2})",
                  "---\nname: planner\nmode: primary\nkeywords: [plan, 计划]\nmaxTokens: 2048\n---\nYou plan.\n",
                  "---\r\nname: x\r\n---\r\nbody"}) &&
        writeAll(root / "skill_document",
                 {"---\nname: pdf\ndescription: |\n  one\n  two\n\ntools: [a, , b]\ntags:\n  - x\n---\nBody",
                  "---\nname: [a]\ndescription: d\n---\n", "---\r\nname: a---\ndescription: >\n"}) &&
        writeAll(root / "scenario_document",
                 {"---\nscenarioId: s\nversion: 1.10\nui:\n  layoutPath: ../../x\nfork: {forkedAt: x}\n---\nBody",
                  R"({"scenarioId": "s", "scenarioType": 1e400, "skillScope": {"includeAllActive": 1}})",
                  "---\n---\n"}) &&
        writeAll(root / "plugin_package",
                 {R"({"name": "p", "version": "1", "description": "d", "agents": [{"agentId": "a", "tools": ["x"]}],
                      "hooks": [{"event": "PreToolUse", "command": "c"}]})",
                  "---\nname: a\ntools: [read]\ncapabilityProfiles: {ro: [read]}\nkeywords: {en: [k]}\n---\nBody"}) &&
        writeAll(root / "structured_output",
                 {std::string("\x01") + R"({"blocks": [{"type": "markdown", "content": "# t"}], "structuredData": {}})",
                  std::string(1, '\0') + "Here:\n```json\n{\"blocks\": [{\"type\": \"table\", \"rows\": [{}, 1]}]}\n```",
                  std::string(1, '\0') + R"(Result {"stage": "documents", "sections": [], "importability": {}} end)",
                  std::string(1, '\0') + R"({"blocks": [{"type": "field", "key": " "}, {"type": "chart"}, 7]})"}) &&
        writeAll(root / "web_page",
                 {"<h1>Title</h1><p>Fish &amp; chips</p>", "&amp;lt;b&amp;gt;",
                  "<body>kept<p>para</p> and <b>bold</b></body>", "<img alt=\"A\" src=\"a.png\"><img src=\"b\" alt=\"B\"/>",
                  "<a class=\"x\" href=\"https://e.org/a\">link</a><ul><li>a</li></ul><br/>", "<b>one <b>two <i",
                  "<script>x</script><style>y</style>\n\n\n\nz"}) &&
        writeAll(root / "search_reply",
                 {R"({"data": {"webPages": {"value": [{"name": "A", "url": "https://a.org", "summary": "s",
                      "siteName": "S", "datePublished": "2025-01-02"}]}}})",
                  R"({"data": [{"title": "B", "url": "https://b.org", "snippet": "x"}, {"name": 42, "url": "https://c"}]})",
                  R"({"webPages": {"items": [{"name": "C", "url": "http://plain.org"}]}})", R"({"data": {"other": 1}})",
                  "<html>", "[]"}) &&
        writeAll(root / "citations",
                 {"text [^1] and [^12]\n\n## 数据来源\n[^1]: `a/b.md` | L7 | one\n[^12]: `c.md` | L3-9 | two\nafter",
                  "## 数据来源\n[^1]: `x.md` |  | none\n\n  [^2]: bad\n", "[^007] ## 数据来源 [^7]: `y` | L1-2 | z",
                  "[^99999999999999999999]\n## 数据来源\n[^99999999999999999999]: `y` | L1 | z"}) &&
        writeAll(root / "office_document", officeSeeds()) &&
        writeAll(root / "attachment_text",
                 {std::string(1, '\0') + R"({\rtf1\ansi{\fonttbl\f0 Arial;}\pard Hello {\b bold}\par})",
                  std::string(1, '\1') + "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF",
                  std::string(1, '\0') + "{\\{\\}}}{{"}) &&
        // The first half the answers, the rest a question's configuration.
        writeAll(root / "quiz_answers",
                 {R"({"a":{"nodeId":0,"dimId":"","score":0,"items":[{"nodeId":0,"dimId":"","score":0,"index":1}]}})"
                  R"({"options":[{"text":"甲"},{"text":"乙"}]}                                  )",
                  R"({"b":{"nodeId":1,"dimId":"","score":0,"index":0},"c":{"nodeId":2,"dimId":"","score":0,"text":"x"}})"
                  R"({"options":[{"text":"A"},3,null,{"text":7}]}                                            )",
                  "{not json[1,2]"});
    return ok ? 0 : 1;
}
