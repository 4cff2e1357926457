#include "plat/qt/audio_backend.h"
#include "plat/qt/qt_audio.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace qd::plat {
namespace {

// Qt Multimedia stays out of the process until audio is first asked for, then comes from the
// module beside the application library.
TEST(AudioBackendModule, IsLoadedOnFirstUseOnly) {
    EXPECT_EQ(dlopen("libQt6Multimedia.so.6", RTLD_LAZY | RTLD_NOLOAD), nullptr)
        << "Qt Multimedia was loaded at start";

    AudioBackend* backend = loadAudioBackend();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(loadAudioBackend(), backend) << "loaded once";
    void* multimedia = dlopen("libQt6Multimedia.so.6", RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(multimedia, nullptr);
    if (multimedia) {
        dlclose(multimedia);
    }

    QtAudioPlayer player;
    const std::unique_ptr<AudioPlayback> playback = player.createPlayback();
    EXPECT_NE(playback, nullptr);
    // Answers without a sound card too (this machine may have none).
    (void)player.isAvailable();
    (void)QtAudioRecorder().isAvailable();
}

}  // namespace
}  // namespace qd::plat
