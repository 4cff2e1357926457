#include "models/dataset/file_text.h"

namespace qd::models {

using framework::field;

namespace {

bool lengthInRange(const std::optional<QString>& text, qint64 min, qint64 max) {
    return text && text->size() >= min && text->size() <= max;
}

}  // namespace

const framework::RecordSchema<FileText>& FileText::schema() {
    static const framework::RecordSchema<FileText> s{
        field("content", &FileText::content),
    };
    return s;
}

framework::Json FileText::toJson() const {
    return schema().write(*this);
}

bool FileText::contains(const DatasetKeywords& keywords) const {
    return keywords.anyIn(content);
}

bool FileText::filter(const QString& field, qint64 min, qint64 max) const {
    return field == u"content" && lengthInRange(content, min, max);
}

std::size_t FileText::hash() const {
    return datasetHash(content, std::size_t(type()));
}

bool FileText::equals(const DatasetMessage& other) const {
    return content == static_cast<const FileText&>(other).content;
}

void FileText::cleanMatching(const DatasetKeywords& keywords, bool, bool, bool) {
    if (content) {
        content = removeKeywordWords(*content, keywords);
    }
}

}  // namespace qd::models
