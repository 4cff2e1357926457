// The file previews' code editor drawn with QScintilla, built as a module of its own: QScintilla
// and Qt Print Support are loaded when the first code view opens, not when the application starts.

#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/resource/file_preview_views.h"

#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerjson.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qscilexeryaml.h>
#include <Qsci/qsciscintilla.h>

namespace qd::tessary {

namespace {

QsciLexer* lexerFor(const QString& key, QObject* parent) {
    const QString mode = file_preview::highlightingFor(key);
    if (mode == u"html") {
        return new QsciLexerHTML(parent);
    }
    if (mode == u"javascript" || mode == u"typescript") {
        return new QsciLexerJavaScript(parent);
    }
    if (mode == u"python") {
        return new QsciLexerPython(parent);
    }
    if (mode == u"yaml") {
        return new QsciLexerYAML(parent);
    }
    if (mode == u"json") {
        return new QsciLexerJSON(parent);
    }
    if (mode == u"css") {
        return new QsciLexerCSS(parent);
    }
    return nullptr;
}

// The token colour of a lexer style, by what the lexer calls it: tags and keywords in the primary
// colour, attribute names in the tertiary, values and strings in the secondary, comments in the
// outline colour, the rest in the text colour.
QColor tokenColour(const QString& description, const framework::ColorScheme& colors) {
    const QString d = description.toLower();
    if (d.contains(u"comment")) {
        return colors.outline;
    }
    if (d.contains(u"string") || d.contains(u"value") || d.contains(u"quoted")) {
        return colors.secondary;
    }
    if (d.contains(u"attribute") || d.contains(u"property")) {
        return colors.tertiary.isValid() ? colors.tertiary : colors.secondary;
    }
    if (d.contains(u"tag") || d.contains(u"keyword")) {
        return colors.primary;
    }
    return colors.onSurface;
}

QWidget* buildCodeEditor(const CodeEditorSetup& setup, QWidget* parent) {
    auto* editor = new QsciScintilla(parent);
    const auto& colors = kit::scheme();
    // The editor sizes its text in points (a pixel-sized font draws it minute).
    QFont font(kit::monoFamily());
    font.setPointSize(10);
    editor->setUtf8(true);
    editor->setMarginWidth(0, QStringLiteral("00000"));
    editor->setMarginLineNumbers(0, true);
    editor->setMarginsBackgroundColor(colors.surfaceContainerLow);
    editor->setMarginsForegroundColor(colors.onSurfaceVariant);
    editor->setCaretForegroundColor(colors.onSurface);
    editor->setPaper(colors.surface);
    editor->setColor(colors.onSurface);
    editor->setFont(font);
    if (QsciLexer* lexer = lexerFor(setup.languageKey, editor)) {
        lexer->setDefaultFont(font);
        lexer->setDefaultPaper(colors.surface);
        lexer->setDefaultColor(colors.onSurface);
        for (int style = 0; style < 128; ++style) {
            const QString description = lexer->description(style);
            if (description.isEmpty()) {
                continue;
            }
            lexer->setFont(font, style);
            lexer->setPaper(colors.surface, style);
            if (setup.themed) {
                lexer->setColor(tokenColour(description, colors), style);
            }
        }
        editor->setLexer(lexer);
    }
    editor->setText(setup.text);
    QObject::connect(editor, &QsciScintilla::textChanged, editor,
                     [editor, changed = setup.textChanged] {
                         if (changed) {
                             changed(editor->text());
                         }
                     });
    return editor;
}

}  // namespace

}  // namespace qd::tessary

extern "C" Q_DECL_EXPORT QWidget* qd_code_editor(const qd::tessary::CodeEditorSetup& setup, QWidget* parent) {
    return qd::tessary::buildCodeEditor(setup, parent);
}
