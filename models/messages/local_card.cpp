#include "models/messages/local_card.h"

namespace qd::models {

QString localCardKindText(LocalCardKind kind) {
    static const char* const kNames[] = {"start", "text",  "input",   "select",    "slider",
                                         "date",  "image", "summary", "completed", "end"};
    return QStringLiteral("LocalCardKind.") + QString::fromLatin1(kNames[int(kind)]);
}

}  // namespace qd::models
