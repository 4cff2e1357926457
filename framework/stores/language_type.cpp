#include "framework/stores/language_type.h"

#include "framework/config/config.h"

#include <QStringView>

namespace qd::framework {

namespace {

struct Numbering {
    int number;
    QStringView code;
};

constexpr Numbering kNumbering[] = {
    {1, u"zh"},   {2, u"cst"},  {3, u"law"},  {4, u"en"},   {5, u"sal"},  {6, u"sol"},
    {7, u"tec"},  {8, u"nur"},  {9, u"res"},  {10, u"sca"}, {11, u"qiz"}, {12, u"out"},
    {13, u"dev"}, {14, u"rhe"}, {15, u"aql"}, {16, u"inp"}, {19, u"car"}, {21, u"fam"},
    {22, u"vis"}, {23, u"psy"}, {24, u"lau"}, {25, u"hol"},
};

constexpr int kResearchProductLine = 1;
constexpr int kResearchType = 9;
constexpr int kDefaultType = 1;

}  // namespace

int LanguageType::toType(const QString& code) {
    const QString lower = code.toLower();
    if (lower == u"zh") {
        return Config::productLine == kResearchProductLine ? kResearchType : kDefaultType;
    }
    for (const auto& entry : kNumbering) {
        if (entry.code == lower) {
            return entry.number;
        }
    }
    return kDefaultType;
}

QString LanguageType::toCode(int number) {
    for (const auto& entry : kNumbering) {
        if (entry.number == number) {
            return entry.code.toString();
        }
    }
    return QStringLiteral("zh");
}

}  // namespace qd::framework
