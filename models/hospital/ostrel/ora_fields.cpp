#include "models/hospital/ostrel/ora_fields.h"

namespace qd::models::ora {

void appendSection(QString& out, const char* label, const Text& field) {
    if (!field) {
        return;
    }
    out += QStringLiteral("#### ") + QString::fromUtf8(label) + QStringLiteral("：\n");
    out += *field;
    out += QLatin1Char('\n');
}

}  // namespace qd::models::ora
