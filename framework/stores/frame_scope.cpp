#include "framework/stores/frame_scope.h"

#include "framework/core/logging.h"

#include <exception>
#include <utility>
#include <vector>

namespace qd::framework {

namespace {

struct FrameState {
    int depth = 0;
    std::vector<std::function<void()>> afterFrame;
};

FrameState& state() {
    thread_local FrameState frame;
    return frame;
}

}  // namespace

FrameScope::FrameScope() {
    ++state().depth;
}

FrameScope::~FrameScope() {
    FrameState& frame = state();
    if (--frame.depth > 0) {
        return;
    }
    // A callback may open a new frame of its own, which then drains what it queued; whatever is
    // left runs here in queue order.
    while (!frame.afterFrame.empty()) {
        auto callbacks = std::exchange(frame.afterFrame, {});
        for (auto& callback : callbacks) {
            try {
                callback();
            } catch (const std::exception& e) {
                // The frame is over and a destructor cannot throw: report and go on with the rest.
                qCWarning(lcFramework) << "after-frame callback failed:" << e.what();
            } catch (...) {
                qCWarning(lcFramework) << "after-frame callback failed";
            }
        }
    }
}

bool FrameScope::isActive() {
    return state().depth > 0;
}

void FrameScope::runAfterFrame(std::function<void()> callback) {
    if (isActive()) {
        state().afterFrame.push_back(std::move(callback));
    } else {
        callback();
    }
}

}  // namespace qd::framework
