#include "tessary/core/tool/tool_errors.h"

#include "framework/core/errors.h"
#include "tessary/core/vfs/vfs_context.h"

namespace qd::tessary {

QString exceptionText(const std::exception& error) {
    if (const auto* vfs = dynamic_cast<const VFSException*>(&error)) {
        return vfs->text();
    }
    if (const auto* own = dynamic_cast<const framework::Error*>(&error)) {
        return own->message();
    }
    return QString::fromUtf8(error.what());
}

}  // namespace qd::tessary
