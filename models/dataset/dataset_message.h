#pragma once

#include "framework/core/json.h"
#include "models/dataset/text_finder.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <optional>

namespace qd::models {

// Format codes of training-dataset rows.
struct DatasetFormat {
    static constexpr int text = 0;
    static constexpr int preTrainText = 1;
    static constexpr int openAI = 10;
    static constexpr int alpaca = 11;
    static constexpr int sharegpt = 12;
    static constexpr int kto = 13;
    static constexpr int fourV = 14;
    static constexpr int rlhfBase = 20;
    static constexpr int sharegptRlhf = 21;
    static constexpr int embeddingChunk = 30;

    // The console's name of a code ("文本", "OpenAI", ...), "未知" for a code it does not know.
    static QString name(int code);
    // Whether rows of `from` convert to `to` (the one table every record consults).
    static bool convertible(int from, int to);
};

// The words of a keyword search: the text split at every single blank, empty words kept (two
// blanks in a row give an empty word, which every text contains). Build it once per search.
class DatasetKeywords {
public:
    explicit DatasetKeywords(const QString& keywords);

    const QString& text() const noexcept { return text_.needle(); }
    const QList<TextFinder>& words() const noexcept { return words_; }
    // The whole text, unsplit, for the line and sentence cleaning.
    const TextFinder& whole() const noexcept { return text_; }

    // Some word occurs in `text`; an absent text never matches.
    bool anyIn(const std::optional<QString>& text) const;
    bool anyIn(QStringView text) const;
    // Every word occurs in `text`.
    bool allIn(QStringView text) const;

private:
    TextFinder text_;
    QList<TextFinder> words_;
};

// `text` with every occurrence of each non-empty word removed, matched as plain text.
QString removeKeywordWords(const QString& text, const DatasetKeywords& keywords);

class DatasetMessage;
using DatasetRow = std::shared_ptr<DatasetMessage>;

// One row of a training dataset. Rows are values: equality and hash follow the fields of the
// concrete record; only `clean` changes a row in place. Rows live in `DatasetRow`s.
class DatasetMessage : public std::enable_shared_from_this<DatasetMessage> {
public:
    virtual ~DatasetMessage();

    // The format code, fixed by the class.
    int type() const noexcept { return type_; }

    // Every key of the record's form, absent values as null.
    virtual framework::Json toJson() const = 0;

    bool contains(const QString& keywords) const { return contains(DatasetKeywords(keywords)); }
    virtual bool contains(const DatasetKeywords& keywords) const = 0;
    // Whether the named field's length (UTF-16 units) lies in [min, max]; unknown fields give false.
    virtual bool filter(const QString& field, qint64 min, qint64 max) const = 0;
    // Removes keyword text in place as far as the format supports it; at most one flag is set.
    // Does nothing unless `contains(keywords)`.
    void clean(const QString& keywords, bool cleanRowAll, bool cleanRowWord, bool cleanSentence);

    bool convertible(int to) const { return DatasetFormat::convertible(type_, to); }
    // A new row of format `to`; this very row when the pair does not convert. Throws
    // framework::Error, building nothing, when the row lacks what the conversion needs.
    DatasetRow convert(int to) const;

    // Same class and equal fields.
    bool operator==(const DatasetMessage& other) const { return type_ == other.type_ && equals(other); }
    virtual std::size_t hash() const = 0;

    // Reads a row of format `format` (strict about JSON kinds); throws framework::JsonError naming
    // the key, also for codes without a record class.
    static DatasetRow fromJson(int format, const framework::Json& object);

protected:
    explicit DatasetMessage(int type) : type_(type) {}
    DatasetMessage(const DatasetMessage&) = default;
    DatasetMessage& operator=(const DatasetMessage&) = default;

    // Called with another row of the same class.
    virtual bool equals(const DatasetMessage& other) const = 0;
    virtual void cleanMatching(const DatasetKeywords& keywords, bool cleanRowAll, bool cleanRowWord,
                               bool cleanSentence);
    // Only called for a convertible pair.
    virtual DatasetRow convertTo(int to) const;
    virtual DatasetRow clone() const = 0;

private:
    int type_;
};

// The places in `rows` of the rows that contain the keywords (`contains`), ascending. A long list
// is searched in ranges on several threads: the rows' texts lie scattered in memory, and a single
// thread would spend most of its time waiting for them.
QList<qsizetype> rowsContaining(const QList<DatasetRow>& rows, const DatasetKeywords& keywords);

// Hash helpers for the records' `hash()`.
std::size_t datasetHash(const std::optional<QString>& text, std::size_t seed);
std::size_t datasetHash(const QString& text, std::size_t seed);

}  // namespace qd::models
