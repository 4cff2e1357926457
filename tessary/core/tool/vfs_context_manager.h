#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace qd::tessary {

class VFSContext;

// Holder of one session's virtual file system: makes the workspace folder, the context, and the
// prompt section that tells the model about virtual paths.
class VFSContextManager {
public:
    virtual ~VFSContextManager() = default;

    // Failures (file-system errors) reach the caller.
    virtual QCoro::Task<std::shared_ptr<VFSContext>> initializeForSession(QString sessionId,
                                                                          QString workspacePath) = 0;
    // "" before initialisation.
    virtual QString getAIPromptExtension() const = 0;
    virtual bool isInitialized() const = 0;
    virtual std::shared_ptr<VFSContext> context() const = 0;
};

using VFSContextManagerFactory = std::function<std::unique_ptr<VFSContextManager>()>;

// Makes and initialises the context; it has no prompt section of its own.
class PlainVFSContextManager : public VFSContextManager {
public:
    QCoro::Task<std::shared_ptr<VFSContext>> initializeForSession(QString sessionId,
                                                                  QString workspacePath) override;
    QString getAIPromptExtension() const override { return {}; }
    bool isInitialized() const override;
    std::shared_ptr<VFSContext> context() const override { return context_; }

private:
    std::shared_ptr<VFSContext> context_;
};

}  // namespace qd::tessary
