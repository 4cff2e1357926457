#include "tessary/widgets/resource/models/text_controllers.h"

namespace qd::tessary {

TextController::TextController(QString text, QString languageKey, QObject* parent)
    : QObject(parent), text_(std::move(text)), languageKey_(std::move(languageKey)) {}

void TextController::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    if (!disposed_) {
        emit textChanged();
    }
}

void TextController::dispose() {
    disposed_ = true;
    disconnect(this, &TextController::textChanged, nullptr, nullptr);
}

PageController::PageController(QString html, QObject* parent) : QObject(parent), html_(std::move(html)) {}

void PageController::loadHtml(const QString& html) {
    html_ = html;
    ++loads_;
    emit loaded();
}

void PageController::reload() {
    ++loads_;
    emit loaded();
}

}  // namespace qd::tessary
