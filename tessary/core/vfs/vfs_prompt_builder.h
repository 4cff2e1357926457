#pragma once

#include <QString>

namespace qd::tessary {

class VFSContext;

// The workspace and external-folder parts of the system prompt's file-system section.
class VFSPromptBuilder {
public:
    explicit VFSPromptBuilder(const VFSContext& context) : context_(context) {}

    // Fixed: the reserved folders and what they are for.
    QString buildWorkspaceDescription() const;
    // The registered external folders in order, read-only ones marked; empty without any.
    QString buildExternalDirectoriesDescription() const;

private:
    const VFSContext& context_;
};

}  // namespace qd::tessary
