#include "models/dataset/dataset_message.h"

#include "framework/core/errors.h"
#include "framework/core/json_path.h"
#include "models/dataset/alpaca_json.h"
#include "models/dataset/dataset_pool.h"
#include "models/dataset/embedding_chunk.h"
#include "models/dataset/file_text.h"
#include "models/dataset/openai_json.h"
#include "models/dataset/pre_train_text_json.h"
#include "models/dataset/sharegpt_json.h"
#include "models/dataset/sharegpt_rlhf_json.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <utility>
#include <vector>

namespace qd::models {

namespace {

struct FormatName {
    int code;
    const char16_t* name;
};

constexpr FormatName kFormatNames[] = {
    {DatasetFormat::text, u"文本"},
    {DatasetFormat::preTrainText, u"预训练"},
    {DatasetFormat::openAI, u"OpenAI"},
    {DatasetFormat::alpaca, u"Alpaca"},
    {DatasetFormat::sharegpt, u"ShareGPT"},
    {DatasetFormat::kto, u"KTO"},
    {DatasetFormat::fourV, u"4V"},
    {DatasetFormat::rlhfBase, u"rlhf-base"},
    {DatasetFormat::sharegptRlhf, u"rlhf-ShareGPT"},
    {DatasetFormat::embeddingChunk, u"RAG-Chunk"},
};

constexpr std::pair<int, int> kConversions[] = {
    {DatasetFormat::text, DatasetFormat::preTrainText},
    {DatasetFormat::preTrainText, DatasetFormat::embeddingChunk},
    {DatasetFormat::openAI, DatasetFormat::alpaca},
    {DatasetFormat::openAI, DatasetFormat::sharegpt},
    {DatasetFormat::openAI, DatasetFormat::embeddingChunk},
    {DatasetFormat::alpaca, DatasetFormat::openAI},
    {DatasetFormat::sharegpt, DatasetFormat::openAI},
};

template <class R>
DatasetRow readRow(const framework::Json& object) {
    auto row = std::make_shared<R>();
    R::schema().read(object, *row, framework::JsonPath());
    return row;
}

}  // namespace

QString DatasetFormat::name(int code) {
    for (const FormatName& entry : kFormatNames) {
        if (entry.code == code) {
            return QString::fromUtf16(entry.name);
        }
    }
    return QStringLiteral("未知");
}

bool DatasetFormat::convertible(int from, int to) {
    if (from == to) {
        return false;
    }
    for (const auto& [source, target] : kConversions) {
        if (source == from && target == to) {
            return true;
        }
    }
    return false;
}

DatasetKeywords::DatasetKeywords(const QString& keywords) : text_(keywords) {
    const QStringList words = keywords.split(u' ', Qt::KeepEmptyParts);
    words_.reserve(words.size());
    for (const QString& word : words) {
        words_.append(TextFinder(word));
    }
}

bool DatasetKeywords::anyIn(const std::optional<QString>& text) const {
    return text && anyIn(QStringView(*text));
}

bool DatasetKeywords::anyIn(QStringView text) const {
    for (const TextFinder& word : words_) {
        if (word.foundIn(text)) {
            return true;
        }
    }
    return false;
}

bool DatasetKeywords::allIn(QStringView text) const {
    for (const TextFinder& word : words_) {
        if (!word.foundIn(text)) {
            return false;
        }
    }
    return true;
}

QString removeKeywordWords(const QString& text, const DatasetKeywords& keywords) {
    QString result = text;
    for (const TextFinder& word : keywords.words()) {
        if (!word.needle().isEmpty()) {
            result.remove(word.needle(), Qt::CaseSensitive);
        }
    }
    return result;
}

DatasetMessage::~DatasetMessage() = default;

void DatasetMessage::clean(const QString& keywords, bool cleanRowAll, bool cleanRowWord, bool cleanSentence) {
    const DatasetKeywords words(keywords);
    if (contains(words)) {
        cleanMatching(words, cleanRowAll, cleanRowWord, cleanSentence);
    }
}

void DatasetMessage::cleanMatching(const DatasetKeywords&, bool, bool, bool) {}

DatasetRow DatasetMessage::convert(int to) const {
    if (!convertible(to)) {
        if (auto self = std::const_pointer_cast<DatasetMessage>(weak_from_this().lock())) {
            return self;
        }
        return clone();
    }
    return convertTo(to);
}

DatasetRow DatasetMessage::convertTo(int) const {
    // A text row turns into pre-training rows through the console's text chunking, not row by row.
    return convert(type_);
}

DatasetRow DatasetMessage::fromJson(int format, const framework::Json& object) {
    switch (format) {
        case DatasetFormat::text:
            return readRow<FileText>(object);
        case DatasetFormat::preTrainText:
            return readRow<PreTrainTextJson>(object);
        case DatasetFormat::openAI:
            return readRow<OpenAIJson>(object);
        case DatasetFormat::alpaca:
            return readRow<AlpacaJson>(object);
        case DatasetFormat::sharegpt:
            return readRow<SharegptJson>(object);
        case DatasetFormat::sharegptRlhf:
            return readRow<SharegptRlhfJson>(object);
        case DatasetFormat::embeddingChunk:
            return readRow<EmbeddingChunk>(object);
        default:
            throw framework::JsonError(QStringLiteral("Format %1 (%2) has no row record")
                                           .arg(format)
                                           .arg(DatasetFormat::name(format)));
    }
}

QList<qsizetype> rowsContaining(const QList<DatasetRow>& rows, const DatasetKeywords& keywords) {
    constexpr qsizetype kRowsPerTask = 4096;
    const qsizetype n = rows.size();
    auto search = [&](qsizetype begin, QList<qsizetype>& found) {
        const qsizetype end = std::min(n, begin + kRowsPerTask);
        for (qsizetype i = begin; i < end; ++i) {
            if (rows[i] && rows[i]->contains(keywords)) {
                found.append(i);
            }
        }
    };
    QList<qsizetype> found;
    if (n <= kRowsPerTask) {
        search(0, found);
        return found;
    }
    std::vector<QList<qsizetype>> parts(std::size_t((n + kRowsPerTask - 1) / kRowsPerTask));
    QList<qsizetype> starts;
    for (qsizetype begin = 0; begin < n; begin += kRowsPerTask) {
        starts.append(begin);
    }
    QtConcurrent::blockingMap(&datasetPool(), starts, [&](qsizetype begin) {
        search(begin, parts[std::size_t(begin / kRowsPerTask)]);
    });
    for (const QList<qsizetype>& part : parts) {
        found += part;
    }
    return found;
}

std::size_t datasetHash(const std::optional<QString>& text, std::size_t seed) {
    return text ? qHash(*text, seed) : qHash(-1, seed);
}

std::size_t datasetHash(const QString& text, std::size_t seed) {
    return qHash(text, seed);
}

}  // namespace qd::models
