#pragma once

#include <functional>

namespace qd::framework {

// Marks that a frame is being built, laid out or painted: the router holds one while it builds a
// page, a widget while it paints. Store changes that would rebuild the shell in the middle of
// such a frame are deferred with runAfterFrame and run, in the order queued, when the outermost
// scope ends. Scopes nest; each thread has its own (only the UI thread builds frames).
class FrameScope {
public:
    FrameScope();
    ~FrameScope();
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

    static bool isActive();
    // Runs `callback` at the end of the current frame, or at once when no frame is in progress.
    static void runAfterFrame(std::function<void()> callback);
};

}  // namespace qd::framework
