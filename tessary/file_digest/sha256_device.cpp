// SHA-256 with libcrypto (hardware-assisted where the processor has it), built as a module of its
// own: libcrypto is loaded with the first hash, not when the application starts.

#include "tessary/services/package_files.h"

#include <QIODevice>

#include <openssl/evp.h>

#include <memory>

extern "C" Q_DECL_EXPORT qd::tessary::package_files::DigestOutcome qd_sha256_of_device(QIODevice* device, QByteArray* digest) {
    using qd::tessary::package_files::DigestOutcome;
    const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        return DigestOutcome::hashFailed;
    }
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    while (true) {
        const qint64 got = device->read(buffer.data(), buffer.size());
        if (got < 0) {
            return DigestOutcome::readFailed;
        }
        if (got == 0) {
            break;
        }
        if (EVP_DigestUpdate(context.get(), buffer.constData(), size_t(got)) != 1) {
            return DigestOutcome::hashFailed;
        }
    }
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), bytes, &length) != 1) {
        return DigestOutcome::hashFailed;
    }
    *digest = QByteArray(reinterpret_cast<const char*>(bytes), int(length));
    return DigestOutcome::done;
}
