#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>
#include <utility>

namespace qd::framework {

// Request or reply header fields in the order they were set; names compare without regard to case.
class HttpHeaders {
public:
    using Field = std::pair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);

    bool contains(QByteArrayView name) const;
    std::optional<QByteArray> value(QByteArrayView name) const;
    // Replaces every field of that name with one field.
    void set(const QByteArray& name, const QByteArray& value);
    void remove(QByteArrayView name);

    const QList<Field>& fields() const { return fields_; }
    bool isEmpty() const { return fields_.isEmpty(); }

private:
    QList<Field> fields_;
};

}  // namespace qd::framework
