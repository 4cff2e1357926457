#include "tessary/widgets/resource/models/open_file_tab.h"

#include "framework/core/clock.h"
#include "tessary/widgets/resource/models/text_controllers.h"

namespace qd::tessary {

OpenFileTab::OpenFileTab(WorkspaceFile file_, const framework::Clock& clock)
    : file(std::move(file_)), lastAccessedAt(clock.now()) {}

OpenFileTab OpenFileTab::copyWith(const Changes& changes) const {
    OpenFileTab copy = *this;
    if (changes.content) {
        copy.content = changes.content;
    }
    if (changes.clearContent) {
        copy.content.reset();
    }
    if (changes.isLoading) {
        copy.isLoading = *changes.isLoading;
    }
    if (changes.errorMessage) {
        copy.errorMessage = changes.errorMessage;
    }
    if (changes.clearError) {
        copy.errorMessage.reset();
    }
    if (changes.htmlViewMode) {
        copy.htmlViewMode = *changes.htmlViewMode;
    }
    if (changes.codeController) {
        copy.codeController = *changes.codeController;
    }
    if (changes.webViewController) {
        copy.webViewController = *changes.webViewController;
    }
    if (changes.hasEdited) {
        copy.hasEdited = *changes.hasEdited;
    }
    if (changes.mdViewMode) {
        copy.mdViewMode = *changes.mdViewMode;
    }
    if (changes.mdEditController) {
        copy.mdEditController = *changes.mdEditController;
    }
    return copy;
}

void OpenFileTab::touch(const framework::Clock& clock) {
    lastAccessedAt = clock.now();
}

void OpenFileTab::dispose() {
    if (codeController) {
        codeController->dispose();
    }
    if (mdEditController) {
        mdEditController->dispose();
    }
    codeController.reset();
    webViewController.reset();
    mdEditController.reset();
}

bool OpenFileTab::isHtmlFile() const {
    const auto ext = extension();
    return ext && (*ext == u"html" || *ext == u"htm");
}

bool OpenFileTab::isMarkdownFile() const {
    const auto ext = extension();
    return ext && *ext == u"md";
}

bool OpenFileTab::isCsvFile() const {
    const auto ext = extension();
    return ext && *ext == u"csv";
}

}  // namespace qd::tessary
