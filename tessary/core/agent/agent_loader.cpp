#include "tessary/core/agent/agent_loader.h"

#include "framework/core/json_parse.h"
#include "framework/core/worker.h"
#include "framework/core/yaml_text.h"
#include "tessary/core/logging.h"
#include "tessary/core/output/output_json_text.h"
#include "tessary/core/scenario/models/json_coercion.h"
#include "tessary/core/tool/file_walker.h"
#include "tessary/core/tool/text_file.h"

#include <QFileInfo>

namespace qd::tessary {

using framework::Json;

namespace {

const QStringList& defaultTools() {
    static const QStringList tools = {QStringLiteral("read_file"), QStringLiteral("write_file"),
                                      QStringLiteral("bash")};
    return tools;
}

[[noreturn]] void wrongType(std::string_view key, const char* expected) {
    throw AgentLoadError(QStringLiteral("\"%1\" must be %2").arg(toQString(key), QLatin1String(expected)));
}

// Present means there and not null.
const Json* present(const Json& map, std::string_view key) {
    const Json* value = jsonMember(map, key);
    return value && !value->is_null() ? value : nullptr;
}

std::optional<QString> text(const Json& map, std::string_view key) {
    const Json* value = present(map, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        wrongType(key, "a text");
    }
    return toQString(value->get_ref<const std::string&>());
}

std::optional<QString> firstText(const Json& map, std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
        if (std::optional<QString> value = text(map, key)) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<double> real(const Json& map, std::string_view key) {
    const Json* value = present(map, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        wrongType(key, "a number");
    }
    return value->get<double>();
}

std::optional<qint64> integer(const Json& map, std::string_view key) {
    const Json* value = present(map, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        wrongType(key, "an integer");
    }
    const std::optional<qint64> whole = jsonAsInt(*value);
    if (!whole) {
        wrongType(key, "an integer");
    }
    return whole;
}

std::optional<QStringList> texts(const Json& map, std::string_view key) {
    const Json* value = present(map, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_array()) {
        wrongType(key, "a list of texts");
    }
    QStringList out;
    out.reserve(qsizetype(value->size()));
    for (const Json& item : *value) {
        if (!item.is_string()) {
            wrongType(key, "a list of texts");
        }
        out.append(toQString(item.get_ref<const std::string&>()));
    }
    return out;
}

const Json* map(const Json& source, std::string_view key) {
    const Json* value = present(source, key);
    return value && value->is_object() ? value : nullptr;
}

// Profiles that name only tools of the agent; any other is dropped.
framework::OrderedMap<QString, QStringList> capabilityProfiles(const Json* profiles,
                                                               const QStringList& tools) {
    framework::OrderedMap<QString, QStringList> out;
    if (!profiles) {
        return out;
    }
    for (auto it = profiles->begin(); it != profiles->end(); ++it) {
        if (!it.value().is_array()) {
            continue;
        }
        QStringList names;
        bool allOwned = true;
        for (const Json& item : it.value()) {
            const QString name = outputValueText(item);
            if (!tools.contains(name)) {
                allOwned = false;
                break;
            }
            names.append(name);
        }
        if (allOwned) {
            out.insert(toQString(it.key()), std::move(names));
        }
    }
    return out;
}

QString readAgentFile(const QString& path) {
    QString error;
    std::optional<QString> content = text_file::readUtf8(path, AgentLoader::kMaxAgentFileBytes, &error);
    if (!content) {
        throw AgentLoadError(error);
    }
    return std::move(*content);
}

QString errorText(const std::exception& e) {
    if (const auto* own = dynamic_cast<const framework::Error*>(&e)) {
        return own->message();
    }
    return QString::fromUtf8(e.what());
}

// Group 1 and 2 of ^---\n(.*?)\n---\n(.*)$ with "." matching line feeds.
std::optional<std::pair<QStringView, QStringView>> splitFrontMatter(const QString& content) {
    if (!content.startsWith(QLatin1String("---\n"))) {
        return std::nullopt;
    }
    const qsizetype close = content.indexOf(QLatin1String("\n---\n"), 4);
    if (close < 0) {
        return std::nullopt;
    }
    const QStringView all(content);
    return std::pair{all.mid(4, close - 4), all.mid(close + 5)};
}

std::optional<AgenticAgent> loadGuarded(const QString& path, bool markdown) {
    try {
        return markdown ? AgentLoader::readMarkdownFile(path) : AgentLoader::readJsonFile(path);
    } catch (const std::exception& e) {
        qCWarning(lcTessary).noquote() << "Failed to load " + path + ": " + errorText(e);
        return std::nullopt;
    }
}

}  // namespace

AgenticAgent AgentLoader::agentFromMap(const Json& source) {
    const bool displayKey =
        present(source, "agentName") || present(source, "title") || present(source, "displayName");
    std::optional<QString> idCandidate;
    std::optional<QString> nameCandidate;
    if (displayKey) {
        idCandidate = firstText(source, {"name", "id", "agentId"});
        nameCandidate = firstText(source, {"agentName", "title", "displayName", "name", "id", "agentId"});
    } else {
        idCandidate = firstText(source, {"agentId", "id", "name"});
        nameCandidate = firstText(source, {"name", "id", "agentId"});
    }
    AgenticAgent agent;
    agent.id = idCandidate.value_or(nameCandidate.value_or(QString()));
    agent.name = nameCandidate.value_or(idCandidate.value_or(QString()));
    agent.description = text(source, "description").value_or(QString());
    agent.tools = texts(source, "tools").value_or(defaultTools());
    agent.model = text(source, "model").value_or(QStringLiteral("sonnet"));
    agent.color = text(source, "color");
    agent.systemPrompt = text(source, "systemPrompt").value_or(QString());
    agent.maxTokens = integer(source, "maxTokens");
    agent.temperature = real(source, "temperature");
    const Json* mode = present(source, "mode");
    agent.mode = mode && mode->is_string() ? agentModeFromName(toQString(mode->get_ref<const std::string&>()))
                                           : AgentMode::all;
    if (const Json* hidden = present(source, "hidden")) {
        if (!hidden->is_boolean()) {
            wrongType("hidden", "a boolean");
        }
        agent.hidden = hidden->get<bool>();
    }
    agent.steps = integer(source, "steps");
    agent.topP = real(source, "topP");
    if (const Json* options = map(source, "options")) {
        agent.options = *options;
    }
    if (const Json* permission = map(source, "permission")) {
        agent.permission = PermissionRuleset::fromConfig(*permission);
    }
    agent.keywords = texts(source, "keywords").value_or(QStringList());
    if (const Json* output = map(source, "output")) {
        agent.outputContract = AgenticScenarioOutputContract::fromJson(*output);
    }
    agent.capabilityProfiles = capabilityProfiles(map(source, "capabilityProfiles"), agent.tools);
    return agent;
}

std::optional<AgenticAgent> AgentLoader::parseAgentJson(const Json& map, const QString& source) {
    try {
        return agentFromMap(map);
    } catch (const std::exception& e) {
        qCWarning(lcTessary).noquote() << "Failed to parse agent from " + source + ": " + errorText(e);
        return std::nullopt;
    }
}

std::optional<AgenticAgent> AgentLoader::readJsonFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return std::nullopt;
    }
    try {
        const QString content = readAgentFile(path);
        framework::JsonParseFailure failure;
        const Json decoded = framework::parseJson(QByteArrayView(content.toUtf8()), &failure);
        if (decoded.is_discarded()) {
            throw AgentLoadError(failure.describe());
        }
        if (!decoded.is_object()) {
            throw AgentLoadError(QStringLiteral("the file does not hold a JSON object"));
        }
        return parseAgentJson(decoded, path);
    } catch (const std::exception& e) {
        throw AgentLoadError(QStringLiteral("Failed to load JSON file %1: %2").arg(path, errorText(e)));
    }
}

std::optional<AgenticAgent> AgentLoader::readMarkdownFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return std::nullopt;
    }
    try {
        const QString content = readAgentFile(path);
        const auto parts = splitFrontMatter(content);
        if (!parts) {
            throw AgentLoadError(QStringLiteral("Invalid markdown format: missing frontmatter"));
        }
        Json frontMatter = framework::parseYaml(parts->first.toString());
        if (!frontMatter.is_object()) {
            throw AgentLoadError(QStringLiteral("the front matter is not a map"));
        }
        frontMatter["systemPrompt"] = parts->second.trimmed().toUtf8().toStdString();
        return parseAgentJson(frontMatter, path);
    } catch (const std::exception& e) {
        throw AgentLoadError(QStringLiteral("Failed to load Markdown file %1: %2").arg(path, errorText(e)));
    }
}

QList<AgenticAgent> AgentLoader::loadDirectoryNow(const QString& directoryPath) {
    QList<AgenticAgent> agents;
    if (!QFileInfo(directoryPath).isDir()) {
        return agents;
    }
    try {
        for (const bool markdown : {false, true}) {
            const QLatin1String suffix = markdown ? QLatin1String(".md") : QLatin1String(".json");
            FileWalker::walk(directoryPath, FileWalker::Links::skip, [&](const QString& path) {
                if (path.endsWith(suffix)) {
                    if (std::optional<AgenticAgent> agent = loadGuarded(path, markdown)) {
                        agents.append(std::move(*agent));
                    }
                }
                return true;
            });
        }
    } catch (const framework::Error& e) {
        throw AgentLoadError(QStringLiteral("Failed to load agents from directory: ") + e.message());
    }
    return agents;
}

QCoro::Task<QList<AgenticAgent>> AgentLoader::loadFromDirectory(QString directoryPath) {
    return framework::runInWorker<QList<AgenticAgent>>(
        [directoryPath] { return loadDirectoryNow(directoryPath); });
}

QCoro::Task<std::optional<AgenticAgent>> AgentLoader::loadFromJsonFile(QString path) {
    return framework::runInWorker<std::optional<AgenticAgent>>([path] { return readJsonFile(path); });
}

QCoro::Task<std::optional<AgenticAgent>> AgentLoader::loadFromMarkdownFile(QString path) {
    return framework::runInWorker<std::optional<AgenticAgent>>([path] { return readMarkdownFile(path); });
}

}  // namespace qd::tessary
