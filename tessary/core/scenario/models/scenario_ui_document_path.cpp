#include "tessary/core/scenario/models/scenario_ui_document_path.h"

namespace qd::tessary::ui_document {

void DocPath::append(std::string& out) const {
    if (parent_ == nullptr) {
        out.append(root_);
        return;
    }
    parent_->append(out);
    if (isIndex_) {
        out += '[';
        out += std::to_string(index_);
        out += ']';
    } else {
        out += '.';
        out.append(key_);
    }
}

QString DocPath::toString() const {
    std::string out;
    append(out);
    return toQString(out);
}

std::string lowerText(std::string_view text) {
    std::string out(text);
    bool ascii = true;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    if (!ascii) {
        out = toQString(text).toLower().toStdString();
    }
    return out;
}

std::string lowerType(const Json& map) {
    std::string scratch;
    const auto type = textOf(map, "type", scratch);
    return type ? lowerText(*type) : std::string();
}

}  // namespace qd::tessary::ui_document
