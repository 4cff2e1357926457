#include "framework/data/network/http_headers.h"

namespace qd::framework {

namespace {

bool sameName(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields) {
    for (const Field& field : fields) {
        set(field.first, field.second);
    }
}

bool HttpHeaders::contains(QByteArrayView name) const {
    return value(name).has_value();
}

std::optional<QByteArray> HttpHeaders::value(QByteArrayView name) const {
    for (const Field& field : fields_) {
        if (sameName(field.first, name)) {
            return field.second;
        }
    }
    return std::nullopt;
}

void HttpHeaders::set(const QByteArray& name, const QByteArray& value) {
    bool placed = false;
    for (qsizetype i = 0; i < fields_.size();) {
        if (!sameName(fields_[i].first, name)) {
            ++i;
        } else if (!placed) {
            fields_[i++].second = value;
            placed = true;
        } else {
            fields_.removeAt(i);
        }
    }
    if (!placed) {
        fields_.append({name, value});
    }
}

void HttpHeaders::remove(QByteArrayView name) {
    fields_.removeIf([&](const Field& field) { return sameName(field.first, name); });
}

}  // namespace qd::framework
