#pragma once

#include <QObject>
#include <QString>

namespace qd::framework {

// The text of a field, held outside the view so that the screen (or a store) reads and sets it
// and several views may show it.
class TextEditingController : public QObject {
    Q_OBJECT

public:
    explicit TextEditingController(const QString& text = {}, QObject* parent = nullptr)
        : QObject(parent), text_(text) {}

    const QString& text() const { return text_; }
    void setText(const QString& text) {
        if (text_ != text) {
            text_ = text;
            emit textChanged(text_);
        }
    }
    void clear() { setText({}); }

signals:
    void textChanged(const QString& text);

private:
    QString text_;
};

}  // namespace qd::framework
