#include "models/dataset/openai_json.h"

#include "framework/core/errors.h"
#include "models/dataset/alpaca_json.h"
#include "models/dataset/embedding_chunk.h"
#include "models/dataset/sharegpt_json.h"

namespace qd::models {

using framework::field;
using framework::PromptItemData;

namespace {

bool sameMessage(const PromptItemData& a, const PromptItemData& b) {
    return a.role == b.role && a.content == b.content && a.reason == b.reason && a.mark == b.mark;
}

bool sameMessages(const std::optional<QList<PromptItemData>>& a,
                  const std::optional<QList<PromptItemData>>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || std::equal(a->begin(), a->end(), b->begin(), b->end(), sameMessage);
}

std::size_t hashWordFreqMap(const WordFreqMap& map, std::size_t seed) {
    for (const auto& [key, entries] : map) {
        seed = qHash(key, seed);
        for (const WordFreq& entry : entries) {
            seed = qHashMulti(seed, entry.word, entry.freq);
        }
    }
    return seed;
}

// Rebuilds `text` from the pieces between separators that `keep` accepts, each followed by the
// separator (also the last piece, so a text not ending in one gains it).
template <class Keep>
QString rebuildPieces(const QString& text, QChar separator, Keep keep) {
    QString result;
    result.reserve(text.size() + 1);
    for (const QStringView piece : QStringView(text).split(separator)) {
        if (keep(piece)) {
            result += piece;
            result += separator;
        }
    }
    return result;
}

}  // namespace

QString joinUserTexts(const QList<QString>& turn) {
    return turn.mid(0, turn.size() - 1).join(u'\n');
}

const framework::RecordSchema<OpenAIJson>& OpenAIJson::schema() {
    static const framework::RecordSchema<OpenAIJson> s{
        field("messages", &OpenAIJson::messages),
        field("rows", &OpenAIJson::rows),
        field("roles", &OpenAIJson::roles),
    };
    return s;
}

framework::Json OpenAIJson::toJson() const {
    return schema().write(*this);
}

PromptItemData OpenAIJson::message(const QString& role, const QString& content) {
    PromptItemData item;
    item.role = role;
    item.content = content;
    return item;
}

bool OpenAIJson::contains(const DatasetKeywords& keywords) const {
    if (!messages) {
        return false;
    }
    for (const PromptItemData& m : *messages) {
        if (!m.content.isEmpty() && keywords.allIn(m.content)) {
            return true;
        }
    }
    return false;
}

bool OpenAIJson::filter(const QString& field, qint64 min, qint64 max) const {
    if (!messages) {
        return false;
    }
    for (const PromptItemData& m : *messages) {
        if (m.role == field && m.content.size() >= min && m.content.size() <= max) {
            return true;
        }
    }
    return false;
}

std::size_t OpenAIJson::hash() const {
    std::size_t h = std::size_t(type());
    if (messages) {
        for (const PromptItemData& m : *messages) {
            h = qHashMulti(h, m.role, m.content, m.reason, m.mark);
        }
    }
    return hashWordFreqMap(roles, hashWordFreqMap(rows, h));
}

bool OpenAIJson::equals(const DatasetMessage& other) const {
    const auto& o = static_cast<const OpenAIJson&>(other);
    return sameMessages(messages, o.messages) && rows == o.rows && roles == o.roles;
}

void OpenAIJson::cleanMatching(const DatasetKeywords& keywords, bool cleanRowAll, bool cleanRowWord,
                               bool cleanSentence) {
    if (!messages) {
        return;
    }
    const TextFinder& whole = keywords.whole();
    for (PromptItemData& m : *messages) {
        if (m.content.isEmpty()) {
            continue;
        }
        if (cleanSentence) {
            m.content =
                rebuildPieces(m.content, u'。', [&](QStringView piece) { return !whole.foundIn(piece); });
        } else if (cleanRowAll) {
            m.content =
                rebuildPieces(m.content, u'\n', [&](QStringView piece) { return !whole.foundIn(piece); });
        } else if (cleanRowWord) {
            m.content =
                rebuildPieces(m.content, u'\n', [&](QStringView piece) { return piece != whole.needle(); });
        } else {
            m.content = removeKeywordWords(m.content, keywords);
        }
    }
}

QList<QList<QString>> OpenAIJson::toHistories() const {
    QList<QList<QString>> turns;
    if (!messages) {
        return turns;
    }
    QList<QString> turn;
    for (const PromptItemData& m : *messages) {
        if (m.role == u"user") {
            turn.append(m.content);
        } else if (m.role == u"assistant") {
            turn.append(m.content);
            turns.append(std::move(turn));
            turn = {};
        }
    }
    return turns;
}

DatasetRow OpenAIJson::convertTo(int to) const {
    switch (to) {
        case DatasetFormat::alpaca:
            return toAlpaca();
        case DatasetFormat::sharegpt:
            return toSharegpt();
        default:
            return toChunk();
    }
}

DatasetRow OpenAIJson::toAlpaca() const {
    auto alpaca = std::make_shared<AlpacaJson>();
    alpaca->instruction = QString();
    alpaca->input = QString();
    alpaca->output = QString();
    alpaca->system = QString();
    alpaca->history = QList<QList<QString>>();
    if (!messages) {
        return alpaca;
    }
    for (const PromptItemData& m : *messages) {
        if (m.role == u"system") {
            alpaca->system = m.content;
            break;
        }
    }
    const QList<QList<QString>> turns = toHistories();
    if (turns.isEmpty()) {
        return alpaca;
    }
    const QList<QString>& last = turns.last();
    if (last.size() < 2) {
        throw framework::Error(
            QStringLiteral("The last answer of the conversation has no user message before it"));
    }
    alpaca->instruction = joinUserTexts(last);
    alpaca->output = last.last();
    for (qsizetype i = 0; i + 1 < turns.size(); ++i) {
        const QList<QString>& turn = turns[i];
        // Several user texts before one answer become one user text, so the pair keeps all of them.
        alpaca->history->append(turn.size() > 2 ? QList<QString>{joinUserTexts(turn), turn.last()} : turn);
    }
    return alpaca;
}

DatasetRow OpenAIJson::toSharegpt() const {
    auto sharegpt = std::make_shared<SharegptJson>();
    if (!messages) {
        return sharegpt;
    }
    for (const PromptItemData& m : *messages) {
        if (m.role == u"system") {
            sharegpt->system = m.content;
        } else {
            sharegpt->conversations.append(
                {m.role == u"user" ? QStringLiteral("human") : QStringLiteral("gpt"), m.content});
        }
    }
    return sharegpt;
}

DatasetRow OpenAIJson::toChunk() const {
    const PromptItemData* user = nullptr;
    const PromptItemData* assistant = nullptr;
    if (messages) {
        for (const PromptItemData& m : *messages) {
            if (!user && m.role == u"user") {
                user = &m;
            } else if (!assistant && m.role == u"assistant") {
                assistant = &m;
            }
        }
    }
    if (!user || !assistant) {
        throw framework::Error(QStringLiteral("A chunk needs a user message and an assistant message"));
    }
    return std::make_shared<EmbeddingChunk>(0, user->content, assistant->content, QString(), 0, 0, QString());
}

}  // namespace qd::models
