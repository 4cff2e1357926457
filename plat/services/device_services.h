#pragma once

#include "plat/platform_service.h"
#include "plat/services/audio.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::plat {

// Platform services whose operations arrive with the features that use them. Until then the host
// registers them in their place and they report isAvailable() == false.
class BleCentral : public PlatformService {};
class BarcodeScanner : public PlatformService {};
class TextToSpeech : public PlatformService {};
class VideoPlayer : public PlatformService {};
class WebView : public PlatformService {};
class WakeLock : public PlatformService {};

// PDF printing and sharing.
class PdfPrinting : public PlatformService {
public:
    // Hands the document to the user: on the desktop, a save dialog and an atomic write.
    virtual QCoro::Task<bool> sharePdf(QByteArray pdf, QString fileName) = 0;
};

// Shows a PDF file to the user.
class PdfViewer : public PlatformService {
public:
    virtual QCoro::Task<bool> openFile(QString path) = 0;
};

// Where the SQLite database plug-in keeps its files and which engine it links.
class SqliteHost : public PlatformService {
public:
    virtual QString databasesPath() const = 0;
    virtual QString engineVersion() const = 0;
};

// A service that is registered in its place but cannot work on this machine yet.
template <class Interface>
class UnavailableService final : public Interface {
public:
    bool isAvailable() const override { return false; }
};

}  // namespace qd::plat
