#pragma once

#include "models/messages/message_body.h"
#include "models/nodes/control_node_data.h"

#include <QList>
#include <QString>

#include <optional>
#include <tuple>

// Pictures, the recorder request, record lists and picture uploads.
namespace qd::models {

// A picture (`uri`, code 7) or an animated picture (`url`, code 8). "size" keeps its JSON
// number kind: 2 stays an integer, 1.5 a real.
template <class D, int Code>
class PictureMessage : public Message<D, Code> {
public:
    QString name;
    framework::Json size;
    QString address;  // "uri" or "url"
    std::optional<double> width;
    std::optional<double> height;
    std::optional<QString> base64;
    std::optional<QString> mediaType;
};

class ImageMessage : public PictureMessage<ImageMessage, 7> {
public:
    static const framework::RecordSchema<ImageMessage>& schema();
    auto props() const {
        return std::make_tuple(author, sendObj, timestamp, height, id, name, size, address, width);
    }
};

class GifMessage : public PictureMessage<GifMessage, 8> {
public:
    static const framework::RecordSchema<GifMessage>& schema();
};

class AudioRecorderMessage : public Message<AudioRecorderMessage, 500> {
public:
    bool stream = false;
    qint64 recordId = 0;

    static const framework::RecordSchema<AudioRecorderMessage>& schema();
    auto props() const { return std::make_tuple(author, timestamp, id, sendObj, stream, recordId); }
};

class RecordsMessage : public Message<RecordsMessage, 503> {
public:
    QList<RecordItemData> records;

    static const framework::RecordSchema<RecordsMessage>& schema();
    auto props() const { return std::make_tuple(records); }
};

// One piece of a picture upload (not a message record).
struct UploadStreamData {
    qint64 type = 0;  // input channel, 9 for a picture
    QString text;
    QString url;
    QString base64;
    QString mediaType;

    static const framework::RecordSchema<UploadStreamData>& schema();
    friend bool operator==(const UploadStreamData&, const UploadStreamData&) = default;
};

}  // namespace qd::models
