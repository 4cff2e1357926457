#include "framework/core/yaml_text.h"

#include <gtest/gtest.h>

namespace qd::framework {
namespace {

struct NumberCase {
    const char* scalar;
    const char* typed;     // dump under YamlNumbers::typed
    const char* keepText;  // dump under YamlNumbers::keepSourceText
};

class YamlNumbersTable : public testing::TestWithParam<NumberCase> {};

TEST_P(YamlNumbersTable, KeepsTheSourceTextOnlyWhenTheNumberWouldChangeIt) {
    const NumberCase& c = GetParam();
    const QString text = QStringLiteral("v: ") + QString::fromUtf8(c.scalar);
    EXPECT_EQ(parseYaml(text, YamlNumbers::typed)["v"].dump(), c.typed) << c.scalar;
    EXPECT_EQ(parseYaml(text, YamlNumbers::keepSourceText)["v"].dump(), c.keepText) << c.scalar;
}

INSTANTIATE_TEST_SUITE_P(Cases, YamlNumbersTable,
                         testing::Values(NumberCase{"1.10", "1.1", "\"1.10\""},
                                         NumberCase{"1.5", "1.5", "1.5"}, NumberCase{"42", "42", "42"},
                                         NumberCase{"0x1F", "31", "\"0x1F\""},
                                         NumberCase{"1e3", "1000.0", "\"1e3\""},
                                         NumberCase{"true", "true", "true"},
                                         NumberCase{"\"1.10\"", "\"1.10\"", "\"1.10\""},
                                         NumberCase{"[1.10, 2]", "[1.1,2]", "[\"1.10\",2]"}));

}  // namespace
}  // namespace qd::framework
