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
            std::string(1, '\2') + bytesOf(pptx), std::string(1, '\0') + "PK\3\4 not really",
            // a Word document part read in pieces of 5 bytes
            std::string("\3\4") + R"(<w:p w:rsidR="1"><w:pPr><w:pStyle w:val="Heading1"/></w:pPr>)"
                                  "<w:r><w:t>A &amp; B</w:t></w:r></w:p><w:p><w:t>open"};
}

// Package archives: a skill package, files at the top, and the entries an installer refuses.
std::vector<std::string> packageSeeds() {
    namespace office = qd::tessary::officetest;
    return {bytesOf(office::zipOf({{QStringLiteral("s/SKILL.md"), "---\nname: s\ndescription: d\n---\nBody"},
                                   {QStringLiteral("s/refs/a.md"), "a"}})),
            bytesOf(office::zipOf({{QStringLiteral("plugin.json"), R"({"name":"p","version":"1"})"}}, true)),
            bytesOf(office::zipOf({{QStringLiteral("../escaped"), "x"}, {QStringLiteral("/abs"), "y"}})),
            bytesOf(office::zipOf({{QStringLiteral("a/../b"), "z"}, {QStringLiteral("b"), "again"}}))};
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
        writeAll(root / "chat_message",
                 {std::string(R"({"careKivoInput": {"displayContent": "hi", "attachments": [{"name": "a.pdf", "size": 12}]}})") +
                      std::string(1, '\0') + "text",
                  std::string(R"({"structuredOutput": {"status": "completed", "envelope": {"blocks": [{"type": "chart"}]}}})") +
                      std::string(1, '\0'),
                  std::string(R"({"structuredOutput": {"status": "validation_failed", "errors": [1, null]}})") +
                      std::string(1, '\0') + "<file path=\"a/b.md\" shown=\"3\">",
                  std::string(R"({"edits": [{"filePath": "x"}, 3]})") + std::string(1, '\0') +
                      R"({"stage": "compose", "status": "running"})"}) &&
        writeAll(root / "office_document", officeSeeds()) &&
        writeAll(root / "package_archive", packageSeeds()) &&
        writeAll(root / "harness_bundle",
                 {std::string(1, '\0') + R"({"schemaVersion": 2, "clientAppCode": "corvath_research_desktop",
                      "appVersionCode": 51, "resources": {"external": {"m": {"res": {"targetLanguageCode": "res"}}}}})",
                  std::string(1, '\1') + R"({"suite": {"merchant": "m", "id": "s", "suiteVersion": "1"},
                      "skills": [{"skillId": "a", "languageType": 9, "packageUrl": "https://x/skills/a.zip"}],
                      "kbs": [{"kbId": "k", "status": 0}, 7]})",
                  std::string(1, '\2') + R"({"plugins": {"a": {"version": 3, "appVersionCode": "51",
                      "source": "network"}, "b": "x"}, "kbs": []})"}) &&
        writeAll(root / "csv_preview",
                 {"a,b\r\n1,2\r\n", "h\n\"x,y\nz\",w\n", "h\n\"say \"\"hi\"\"\"\n", "a,b\n1,2,3\n4\n",
                  "a\r\nx\ny,z\r\n", "h\n\"abc,\ndef", "a\n\nb\n", "n\n007\n1e3\n"}) &&
        writeAll(root / "attachment_text",
                 {std::string(1, '\0') + R"({\rtf1\ansi{\fonttbl\f0 Arial;}\pard Hello {\b bold}\par})",
                  std::string(1, '\1') + "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF",
                  std::string(1, '\0') + "{\\{\\}}}{{"}) &&
        writeAll(root / "scenario_run",
                 {std::string(R"({"runId":"r","scenarioId":"s","status":"paused","metaSchemaVersion":"2",)"
                              R"("profileKey":{"subjectId":"12"},"patients":[3,{"subjectKey":{"profileId":2}}],)"
                              R"("createdAt":"2024-05-01T10:30:00+02:00","updatedAt":"+012024-13-01"})") +
                      std::string(1, '\0') +
                      R"({"state":{"formState":{"a":1}},"lifecycle":{"openedAt":"2024-05-01T08:30:00.000001Z",)"
                      R"("pausedCount":-3},"syncState":{"pendingCount":"4"},"outputsSummary":{}})",
                  R"({"runId":"r","scenarioId":"s","scope":"Account","lifecycle":{"openedAt":""}})",
                  std::string(R"({"runId":"r","scenarioId":"s","sessionId":5})") + std::string(1, '\0') + "[]"}) &&
        writeAll(root / "scenario_plugin_manifest",
                 {R"({"scenarioId":"cs","version":"1.0.0","scenarioPlugin":{"schemaVersion":2.0,"domain":"research",)"
                  R"("profileType":"project","hostScope":"h","providers":{" subject ":"x","policy":"y"}}})",
                  R"({"scenarioId":"cs","metadata":{"scenarioPlugin":{"schemaVersion":2,"version":1.5,"providers":[1]}}})",
                  R"({"scenarioPlugin":{"schemaVersion":2,"providers":{"subject":" "}}})"}) &&
        // The first half the answers, the rest a question's configuration.
        writeAll(root / "quiz_answers",
                 {R"({"a":{"nodeId":0,"dimId":"","score":0,"items":[{"nodeId":0,"dimId":"","score":0,"index":1}]}})"
                  R"({"options":[{"text":"甲"},{"text":"乙"}]}                                  )",
                  R"({"b":{"nodeId":1,"dimId":"","score":0,"index":0},"c":{"nodeId":2,"dimId":"","score":0,"text":"x"}})"
                  R"({"options":[{"text":"A"},3,null,{"text":7}]}                                            )",
                  "{not json[1,2]"});
    return ok ? 0 : 1;
}
