#include "framework/core/yaml_text.h"

#include <QRegularExpression>

#include <yaml-cpp/yaml.h>

#include <string>

namespace qd::framework {

namespace {

// Aliases share nodes, so a small text can stand for a huge or even endless tree; the files read
// as YAML (workspace configuration, agent front matter) are small and flat.
constexpr int kMaxNodes = 100000;
constexpr int kMaxDepth = 64;

const QRegularExpression& coreInt() {
    static const QRegularExpression re(QStringLiteral("^[-+]?[0-9]+$"));
    return re;
}

const QRegularExpression& coreFloat() {
    static const QRegularExpression re(
        QStringLiteral("^[-+]?(\\.[0-9]+|[0-9]+(\\.[0-9]*)?)([eE][-+]?[0-9]+)?$|^[-+]?\\.(inf|Inf|INF)$|^\\.("
                       "nan|NaN|NAN)$"));
    return re;
}

bool isCoreNull(const QString& s) {
    return s.isEmpty() || s == u"~" || s == u"null" || s == u"Null" || s == u"NULL";
}

std::optional<bool> coreBool(const QString& s) {
    if (s == u"true" || s == u"True" || s == u"TRUE") {
        return true;
    }
    if (s == u"false" || s == u"False" || s == u"FALSE") {
        return false;
    }
    return std::nullopt;
}

// The value a plain scalar stands for under the core schema.
Json plainScalar(const QString& s) {
    if (isCoreNull(s)) {
        return nullptr;
    }
    if (const auto b = coreBool(s)) {
        return *b;
    }
    if (coreInt().match(s).hasMatch()) {
        bool ok = false;
        const qlonglong v = s.toLongLong(&ok);
        if (ok) {
            return qint64(v);
        }
        return s.toDouble();
    }
    if (s.startsWith(u"0o") && s.size() > 2) {
        bool ok = false;
        const qlonglong v = s.mid(2).toLongLong(&ok, 8);
        if (ok) {
            return qint64(v);
        }
    }
    if (s.startsWith(u"0x") && s.size() > 2) {
        bool ok = false;
        const qlonglong v = s.mid(2).toLongLong(&ok, 16);
        if (ok) {
            return qint64(v);
        }
    }
    if (coreFloat().match(s).hasMatch()) {
        if (s.endsWith(u"inf", Qt::CaseInsensitive)) {
            return s.startsWith(u'-') ? -std::numeric_limits<double>::infinity()
                                      : std::numeric_limits<double>::infinity();
        }
        if (s.endsWith(u"nan", Qt::CaseInsensitive)) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        return s.toDouble();
    }
    return s.toStdString();
}

// A plain scalar read as a number whose own rendering differs from its source text keeps the text.
Json keptNumber(Json value, const std::string& source, YamlNumbers numbers) {
    if (numbers == YamlNumbers::keepSourceText && value.is_number() && value.dump() != source) {
        return source;
    }
    return value;
}

Json scalarValue(const YAML::Node& node, YamlNumbers numbers) {
    const std::string& tag = node.Tag();
    const QString text = QString::fromStdString(node.Scalar());
    if (tag == "?") {
        return keptNumber(plainScalar(text), node.Scalar(), numbers);
    }
    if (tag == "tag:yaml.org,2002:null") {
        return nullptr;
    }
    if (tag == "tag:yaml.org,2002:bool" || tag == "tag:yaml.org,2002:int" ||
        tag == "tag:yaml.org,2002:float") {
        return keptNumber(plainScalar(text), node.Scalar(), numbers);
    }
    // Quoted and block scalars ("!") and every other tag are text.
    return node.Scalar();
}

std::string keyText(const YAML::Node& key) {
    if (key.IsScalar()) {
        return key.Scalar();
    }
    if (key.IsNull()) {
        return "null";
    }
    YAML::Emitter out;
    out << YAML::Flow << key;
    return out.c_str();
}

Json toJson(const YAML::Node& node, int& budget, int depth, YamlNumbers numbers) {
    if (--budget < 0 || depth > kMaxDepth) {
        throw YamlError(QStringLiteral("The YAML document is too large or too deep"), 0);
    }
    switch (node.Type()) {
        case YAML::NodeType::Scalar:
            return scalarValue(node, numbers);
        case YAML::NodeType::Sequence: {
            Json array = Json::array();
            for (const YAML::Node& item : node) {
                array.push_back(toJson(item, budget, depth + 1, numbers));
            }
            return array;
        }
        case YAML::NodeType::Map: {
            Json object = Json::object();
            for (const auto& entry : node) {
                object[keyText(entry.first)] = toJson(entry.second, budget, depth + 1, numbers);
            }
            return object;
        }
        case YAML::NodeType::Null:
        case YAML::NodeType::Undefined:
            break;
    }
    return nullptr;
}

bool isLineBreakLike(char16_t c) {
    return c == u'\n' || c == u'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Characters YAML does not print as they are (besides tab and line feed, which callers judge).
bool isUnprintable(char16_t c) {
    return (c < 0x20 && c != u'\t' && c != u'\n') || (c >= 0x7F && c <= 0x9F) || c == 0xFEFF || c == 0xFFFE ||
           c == 0xFFFF;
}

}  // namespace

Json parseYaml(const QString& text) {
    return parseYaml(text, YamlNumbers::typed);
}

Json parseYaml(const QString& text, YamlNumbers numbers) {
    YAML::Node root;
    try {
        root = YAML::Load(text.toStdString());
    } catch (const YAML::Exception& e) {
        // The parser's messages are fixed texts; the mark gives the line.
        throw YamlError(QString::fromStdString(e.msg), e.mark.is_null() ? 0 : e.mark.line + 1);
    }
    int budget = kMaxNodes;
    return toJson(root, budget, 0, numbers);
}

bool isPlainYamlText(const QString& value) {
    if (value.isEmpty()) {
        return false;
    }
    if (!plainScalar(value).is_string()) {
        return false;  // digits, true, null, ...
    }
    static const QString indicators = QStringLiteral("-?:,[]{}#&*!|>'\"%@`");
    const QChar first = value.front();
    if (indicators.contains(first) || first == u' ' || first == u'\t') {
        return false;
    }
    const QChar last = value.back();
    if (last == u' ' || last == u'\t' || last == u':') {
        return false;
    }
    if (value.contains(u": ") || value.contains(u":\t") || value.contains(u" #") || value.contains(u"\t#")) {
        return false;
    }
    for (const QChar c : value) {
        if (isLineBreakLike(c.unicode()) || isUnprintable(c.unicode()) || c == u'\t') {
            return false;
        }
    }
    return true;
}

QString yamlScalar(const QString& value) {
    if (isPlainYamlText(value)) {
        return value;
    }
    QString out;
    out.reserve(value.size() + 2);
    out += u'"';
    for (const QChar c : value) {
        switch (c.unicode()) {
            case u'\\':
                out += QStringLiteral("\\\\");
                break;
            case u'"':
                out += QStringLiteral("\\\"");
                break;
            case u'\n':
                out += QStringLiteral("\\n");
                break;
            case u'\r':
                out += QStringLiteral("\\r");
                break;
            case u'\t':
                out += QStringLiteral("\\t");
                break;
            default:
                if (isUnprintable(c.unicode()) || isLineBreakLike(c.unicode())) {
                    out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
                } else {
                    out += c;
                }
        }
    }
    out += u'"';
    return out;
}

bool fitsYamlLiteralBlock(const QString& value) {
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u != u'\n' && (isLineBreakLike(u) || isUnprintable(u))) {
            return false;
        }
    }
    return true;
}

}  // namespace qd::framework
