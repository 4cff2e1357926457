// SKILL.md texts read by the registry's skill scan and scenario packages: every input passes the
// validity test without an exception, and a valid one gives a record or a format error, never a
// crash. A record's lists hold no blank entries.

#include "fuzz/fuzz_support.h"
#include "tessary/core/skills/skill_info.h"

using qd::tessary::SkillFormatError;
using qd::tessary::SkillInfo;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!SkillInfo::isValidSkillFile(text)) {
        return 0;
    }
    try {
        const SkillInfo skill = SkillInfo::fromMarkdown(QStringLiteral("/fuzz/SKILL.md"), text);
        for (const QStringList* list :
             {&skill.allowedTools, &skill.tags, &skill.requires_, &skill.requiredTools}) {
            for (const QString& item : *list) {
                if (item.trimmed().isEmpty()) {
                    qd::fuzz::fail("a blank list entry");
                }
            }
        }
        (void)skill.toJson().dump();
    } catch (const SkillFormatError&) {
        // a name or description given as a list: the scan skips the file
    }
    return 0;
}
