#pragma once

#include <QObject>
#include <QString>

namespace qd::tessary {

// The text behind one editor of a file tab: the editor view writes into it, the tab's owner reads
// it. Kept apart from any view so that a tab keeps its edits while its view is rebuilt or hidden.
class TextController : public QObject {
    Q_OBJECT

public:
    // `languageKey` chooses the highlighting of a code editor ("html", "py", …); empty for plain text.
    explicit TextController(QString text, QString languageKey = {}, QObject* parent = nullptr);

    const QString& text() const { return text_; }
    // Notifies only when the text differs.
    void setText(const QString& text);
    const QString& languageKey() const { return languageKey_; }
    // Stops notifying; the text stays readable.
    void dispose();
    bool isDisposed() const { return disposed_; }

signals:
    void textChanged();

private:
    QString text_;
    QString languageKey_;
    bool disposed_ = false;
};

// The page of an HTML tab's preview: which markup it shows and how often it was reloaded.
class PageController : public QObject {
    Q_OBJECT

public:
    explicit PageController(QString html, QObject* parent = nullptr);

    const QString& html() const { return html_; }
    // Loads `html` as a page with no base address.
    void loadHtml(const QString& html);
    void reload();
    int loads() const { return loads_; }

signals:
    void loaded();

private:
    QString html_;
    int loads_ = 1;
};

}  // namespace qd::tessary
