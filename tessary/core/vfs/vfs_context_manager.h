#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace qd::tessary {

class VFSContext;
class VFSPromptBuilder;

// The file system of one agent execution: makes the session's context and writes the system prompt's
// "## 虚拟文件系统" section for it.
class VFSContextManager {
public:
    VFSContextManager();
    virtual ~VFSContextManager();
    VFSContextManager(const VFSContextManager&) = delete;
    VFSContextManager& operator=(const VFSContextManager&) = delete;

    // Creates the workspace folder when missing (owner-only) and an initialised context on it (inbox
    // read-only, 50 MiB files). Failures (IoError) reach the caller.
    virtual std::shared_ptr<VFSContext> initializeForSession(const QString& sessionId,
                                                             const QString& workspacePath);
    // The prompt section; empty before initialisation.
    virtual QString getAIPromptExtension() const;
    virtual bool isInitialized() const;
    virtual std::shared_ptr<VFSContext> context() const { return context_; }
    void dispose();

private:
    std::shared_ptr<VFSContext> context_;
    std::unique_ptr<VFSPromptBuilder> builder_;
};

// Makes the manager an agent store initialises its file system with (tests give their own).
using VFSContextManagerFactory = std::function<std::unique_ptr<VFSContextManager>()>;

}  // namespace qd::tessary
