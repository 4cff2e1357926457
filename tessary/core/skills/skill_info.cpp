#include "tessary/core/skills/skill_info.h"

#include <QFileInfo>

namespace qd::tessary {

namespace {

const QString kMarker = QStringLiteral("---");

struct Boundaries {
    qsizetype close = -1;  // index of the closing marker; -1 without front matter
};

Boundaries findBoundaries(const QString& content) {
    if (!content.startsWith(kMarker)) {
        return {};
    }
    return {content.indexOf(kMarker, 3)};
}

bool isBlank(const QString& line) {
    return line.trimmed().isEmpty();
}

// A text key whose value is a list cannot be read.
std::optional<QString> textOf(const SkillFrontMatter& map, const QString& key) {
    const SkillFrontMatterValue* value = map.find(key);
    if (!value) {
        return std::nullopt;
    }
    if (const auto* text = std::get_if<QString>(value)) {
        return *text;
    }
    throw SkillFormatError(QStringLiteral("The skill's \"%1\" must be a text, not a list").arg(key));
}

void store(SkillFrontMatter& map, const QString& key, SkillFrontMatterValue value) {
    if (!map.values.contains(key)) {
        map.keys.append(key);
    }
    map.values.insert(key, std::move(value));
}

// An item line of a block list ("- a", "  - a"); "[]" stands for an empty list.
bool isBlockListLine(const QString& trimmed) {
    return trimmed.startsWith(u'-') || trimmed == u"[]";
}

}  // namespace

namespace skill_markdown {

SkillFrontMatter extractFrontMatter(const QString& content) {
    SkillFrontMatter map;
    const Boundaries bounds = findBoundaries(content);
    if (bounds.close < 0) {
        return map;
    }
    const QStringList lines = content.mid(3, bounds.close - 3).trimmed().split(u'\n');
    const qsizetype count = lines.size();
    qsizetype i = 0;
    while (i < count) {
        const QString line = lines[i].trimmed();
        ++i;
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0) {
            continue;
        }
        const QString key = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (value == u"|" || value == u">") {
            const bool literal = value == u"|";
            while (i < count && isBlank(lines[i])) {
                ++i;
            }
            QString block;
            bool ended = false;
            while (i < count && !ended) {
                const QString& raw = lines[i];
                const bool last = i == count - 1;
                if (isBlank(raw) && !last && !isBlank(lines[i + 1]) && !lines[i + 1].startsWith(u' ')) {
                    ++i;  // the blank line ends the block and is consumed
                    ended = true;
                    break;
                }
                if (literal) {
                    if (!(block.isEmpty() && isBlank(raw))) {
                        block += raw + u'\n';
                    }
                } else {
                    if (!block.isEmpty() && !isBlank(raw) && !block.endsWith(u' ') && !raw.startsWith(u' ')) {
                        block += u' ';
                    }
                    block += raw;
                }
                ++i;
                ended = last;
            }
            if (ended) {
                qsizetype end = block.size();
                while (end > 0 && block[end - 1].isSpace()) {
                    --end;
                }
                if (end > 0) {
                    store(map, key, block.left(end));
                }
            }
            continue;
        }
        if (value.startsWith(u'[') && value.endsWith(u']')) {
            QStringList items = value.mid(1, value.size() - 2).split(u',');
            for (QString& item : items) {
                item = item.trimmed();
            }
            store(map, key, items);
            continue;
        }
        if (!value.isEmpty()) {
            store(map, key, value);
            continue;
        }
        // An empty value followed by "- item" lines (or "[]") is a block list.
        QStringList items;
        bool any = false;
        while (i < count && isBlockListLine(lines[i].trimmed())) {
            const QString item = lines[i].trimmed();
            if (item != u"[]") {
                items.append(item.mid(1).trimmed());
            }
            any = true;
            ++i;
        }
        if (any) {
            store(map, key, items);
        }
    }
    return map;
}

QString removeFrontMatter(const QString& content) {
    const Boundaries bounds = findBoundaries(content);
    if (bounds.close < 0) {
        return content;
    }
    return content.mid(bounds.close + 3).trimmed();
}

QStringList parseToolsList(const SkillFrontMatterValue* value) {
    QStringList result;
    if (!value) {
        return result;
    }
    QStringList pieces;
    if (const auto* list = std::get_if<QStringList>(value)) {
        pieces = *list;
    } else {
        QString text = std::get<QString>(*value).trimmed();
        if (text.startsWith(u'[') && text.endsWith(u']')) {
            text = text.mid(1, text.size() - 2);
        }
        pieces = text.split(u',');
    }
    for (const QString& piece : pieces) {
        const QString item = piece.trimmed();
        if (!item.isEmpty()) {
            result.append(item);
        }
    }
    return result;
}

}  // namespace skill_markdown

SkillInfo SkillInfo::fromMarkdown(const QString& path, const QString& content) {
    using namespace skill_markdown;
    const SkillFrontMatter map = extractFrontMatter(content);
    SkillInfo skill;
    if (const auto name = textOf(map, QStringLiteral("name"))) {
        skill.name = *name;
    } else if (const auto alias = textOf(map, QStringLiteral("skillName"))) {
        skill.name = *alias;
    } else {
        skill.name = QFileInfo(path).completeBaseName();
    }
    skill.description = textOf(map, QStringLiteral("description")).value_or(QString());
    skill.location = path;
    skill.content = removeFrontMatter(content);
    skill.allowedTools = parseToolsList(map.find(QStringLiteral("tools")));
    skill.tags = parseToolsList(map.find(QStringLiteral("tags")));
    if (skill.tags.isEmpty()) {
        skill.tags = parseToolsList(map.find(QStringLiteral("skillTags")));
    }
    skill.requires_ = parseToolsList(map.find(QStringLiteral("requires")));
    skill.requiredTools = parseToolsList(map.find(QStringLiteral("requiredTools")));
    if (const SkillFrontMatterValue* access = map.find(QStringLiteral("workspaceAccess"))) {
        if (const auto* text = std::get_if<QString>(access)) {
            skill.workspaceAccess = *text;
        } else {
            skill.workspaceAccess = u'[' + std::get<QStringList>(*access).join(QStringLiteral(", ")) + u']';
        }
    }
    return skill;
}

bool SkillInfo::isValidSkillFile(const QString& content) {
    if (findBoundaries(content).close < 0) {
        return false;
    }
    const SkillFrontMatter map = skill_markdown::extractFrontMatter(content);
    // Empty values are never stored, so presence means a value.
    return (map.find(QStringLiteral("name")) || map.find(QStringLiteral("skillName"))) &&
           map.find(QStringLiteral("description"));
}

framework::Json SkillInfo::toJson() const {
    framework::Json json = framework::Json::object();
    json["name"] = name.toStdString();
    json["description"] = description.toStdString();
    json["location"] = location.toStdString();
    json["content"] = content.toStdString();
    const auto list = [&json](const char* key, const QStringList& items) {
        if (items.isEmpty()) {
            return;
        }
        framework::Json array = framework::Json::array();
        for (const QString& item : items) {
            array.push_back(item.toStdString());
        }
        json[key] = std::move(array);
    };
    list("allowedTools", allowedTools);
    list("tags", tags);
    list("requires", requires_);
    list("requiredTools", requiredTools);
    if (workspaceAccess) {
        json["workspaceAccess"] = workspaceAccess->toStdString();
    }
    return json;
}

QString SkillInfo::toString() const {
    return QStringLiteral("SkillInfo(name: %1, location: %2)").arg(name, location);
}

}  // namespace qd::tessary
