#include "widgets/date/picker/date_range.h"

namespace qd::widgets {

QString DateRange::toString() const {
    const QString pattern = QStringLiteral("dd/MM/yyyy");
    return start.toString(pattern) + QStringLiteral(" - ") + end.toString(pattern);
}

}  // namespace qd::widgets
