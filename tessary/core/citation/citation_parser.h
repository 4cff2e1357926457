#pragma once

#include "tessary/core/citation/models/citation_ref.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace qd::tessary {

// Citations by number, in the order the numbers were first defined.
class CitationMap {
public:
    void insert(CitationRef citation);
    const CitationRef* get(qint64 index) const;
    bool isEmpty() const { return entries_.isEmpty(); }
    qsizetype size() const { return entries_.size(); }
    const QList<CitationRef>& entries() const { return entries_; }

private:
    QList<CitationRef> entries_;
};

struct CitationParseResult {
    QString text;
    CitationMap citations;
};

// Reads the "## 数据来源" source block of an agent text (definition lines
// "[^n]: `path` | L1-2 | excerpt"), removes the block and turns every defined marker "[^n]" into a
// link "[ⁿ](cite:n)".
class CitationParser {
public:
    static CitationParseResult parse(const QString& text);

    static CitationMap extractCitations(const QString& text);
    static QString stripCitationBlock(const QString& text);
    static bool isCitationDefinitionLine(const QString& line);
    static QString injectCitationLinks(const QString& text, const CitationMap& citations);
    static QString toSuperscript(qint64 number);
};

// Looks up the citations of one rendered text.
class CitationRegistry {
public:
    explicit CitationRegistry(CitationMap citations) : citations_(std::move(citations)) {}
    const CitationRef* get(qint64 index) const { return citations_.get(index); }
    bool isEmpty() const { return citations_.isEmpty(); }

private:
    CitationMap citations_;
};

}  // namespace qd::tessary
