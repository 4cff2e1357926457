#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <cstddef>

namespace qd::tessary {

// How much of an event stream is held at once: one line, and the data of one event (its data
// lines joined). A peer that sends more is cut off, so a line that never ends cannot fill the
// memory. Deployment settings: the environment (QD_EVENT_STREAM_MAX_LINE_BYTES,
// QD_EVENT_STREAM_MAX_EVENT_BYTES), then the deployment settings file ([eventStream]
// maxLineBytes, maxEventBytes), then the defaults below.
struct EventStreamLimits {
    static constexpr std::size_t kDefaultMaxLineBytes = 8 * 1024 * 1024;
    static constexpr std::size_t kDefaultMaxEventBytes = 16 * 1024 * 1024;

    std::size_t maxLineBytes = kDefaultMaxLineBytes;
    std::size_t maxEventBytes = kDefaultMaxEventBytes;

    // A value that is not a whole number of at least 1 is ignored with a warning.
    static EventStreamLimits load(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        const QString& filePath = defaultFilePath());
    static QString defaultFilePath();

    bool operator==(const EventStreamLimits&) const = default;
};

}  // namespace qd::tessary
