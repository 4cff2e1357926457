#include "widgets/markdown/tex_formula.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace qd::widgets {

namespace {

struct ParseError {};

// Fonts of the formula: upright (digits, operators, text), italic letters, big operators.
enum class Face { Main, MathItalic, Size1, Size2, Bold };

QFont faceFont(Face face, qreal size, int weight) {
    QFont f;
    switch (face) {
        case Face::Main:
            f.setFamilies({QStringLiteral("KaTeX_Main"), QStringLiteral("Latin Modern Math"),
                           QStringLiteral("Latin Modern Roman"), QStringLiteral("serif")});
            break;
        case Face::MathItalic:
            f.setFamilies({QStringLiteral("KaTeX_Math"), QStringLiteral("Latin Modern Math"),
                           QStringLiteral("Latin Modern Roman"), QStringLiteral("serif")});
            f.setItalic(true);
            break;
        case Face::Size1:
            f.setFamilies(
                {QStringLiteral("KaTeX_Size1"), QStringLiteral("KaTeX_Main"), QStringLiteral("serif")});
            break;
        case Face::Size2:
            f.setFamilies(
                {QStringLiteral("KaTeX_Size2"), QStringLiteral("KaTeX_Main"), QStringLiteral("serif")});
            break;
        case Face::Bold:
            f.setFamilies({QStringLiteral("KaTeX_Main"), QStringLiteral("serif")});
            f.setWeight(QFont::Bold);
            break;
    }
    f.setPixelSize(std::max(1, int(std::lround(size))));
    if (face != Face::Bold && weight >= 600) {
        f.setWeight(QFont::Bold);
    }
    return f;
}

class Box : public TexBox {
public:
    void set(qreal w, qreal a, qreal d) {
        width_ = w;
        ascent_ = a;
        descent_ = d;
    }
};
using BoxPtr = std::shared_ptr<Box>;

class GlyphBox : public Box {
public:
    GlyphBox(QString text, QFont font) : text_(std::move(text)), font_(std::move(font)) {
        const QFontMetricsF fm(font_);
        const QRectF tight = fm.tightBoundingRect(text_);
        const qreal advance = fm.horizontalAdvance(text_);
        // Italic letters lean past their advance; keep room for the overhang.
        const qreal w = std::max(advance, tight.right());
        set(w, std::max(-tight.top(), fm.xHeight()), std::max<qreal>(tight.bottom(), 0));
    }
    void paint(QPainter& p, QPointF o, const QColor& c) const override {
        p.setFont(font_);
        p.setPen(c);
        p.drawText(o, text_);
    }

private:
    QString text_;
    QFont font_;
};

class SpaceBox : public Box {
public:
    explicit SpaceBox(qreal w) { set(w, 0, 0); }
    void paint(QPainter&, QPointF, const QColor&) const override {}
};

class RowBox : public Box {
public:
    explicit RowBox(std::vector<BoxPtr> items) : items_(std::move(items)) {
        qreal w = 0, a = 0, d = 0;
        for (const BoxPtr& b : items_) {
            w += b->width();
            a = std::max(a, b->ascent());
            d = std::max(d, b->descent());
        }
        set(w, a, d);
    }
    void paint(QPainter& p, QPointF o, const QColor& c) const override {
        for (const BoxPtr& b : items_) {
            b->paint(p, o, c);
            o.rx() += b->width();
        }
    }

private:
    std::vector<BoxPtr> items_;
};

class ShiftBox : public Box {
public:
    // `child` drawn `dy` below the baseline (negative: raised), `dx` to the right.
    ShiftBox(BoxPtr child, qreal dx, qreal dy, qreal width) : child_(std::move(child)), dx_(dx), dy_(dy) {
        set(width, std::max<qreal>(0, child_->ascent() - dy), std::max<qreal>(0, child_->descent() + dy));
    }
    void paint(QPainter& p, QPointF o, const QColor& c) const override {
        child_->paint(p, o + QPointF(dx_, dy_), c);
    }

private:
    BoxPtr child_;
    qreal dx_;
    qreal dy_;
};

// Several children stacked at offsets, with rules.
class StackBox : public Box {
public:
    struct Part {
        BoxPtr box;
        qreal dx;
        qreal dy;
    };
    struct Rule {
        QRectF rect;
    };
    StackBox(std::vector<Part> parts, std::vector<Rule> rules, qreal width)
        : parts_(std::move(parts)), rules_(std::move(rules)) {
        qreal a = 0, d = 0;
        for (const Part& part : parts_) {
            a = std::max(a, part.box->ascent() - part.dy);
            d = std::max(d, part.box->descent() + part.dy);
        }
        for (const Rule& r : rules_) {
            a = std::max(a, -r.rect.top());
            d = std::max(d, r.rect.bottom());
        }
        set(width, a, d);
    }
    void paint(QPainter& p, QPointF o, const QColor& c) const override {
        for (const Part& part : parts_) {
            part.box->paint(p, o + QPointF(part.dx, part.dy), c);
        }
        for (const Rule& r : rules_) {
            p.fillRect(r.rect.translated(o), c);
        }
    }

private:
    std::vector<Part> parts_;
    std::vector<Rule> rules_;
};

// A delimiter stretched to cover a height around the math axis.
class DelimBox : public Box {
public:
    DelimBox(QString glyph, qreal size, qreal ascent, qreal descent, int weight) : glyph_(std::move(glyph)) {
        font_ = faceFont(Face::Main, size, weight);
        const QFontMetricsF fm(font_);
        const QRectF tight = fm.tightBoundingRect(glyph_.isEmpty() ? QStringLiteral("(") : glyph_);
        natural_ = tight;
        const qreal want = ascent + descent;
        scale_ = std::max<qreal>(1.0, want / std::max<qreal>(tight.height(), 1));
        const qreal w = glyph_.isEmpty()
                            ? size * 0.12
                            : fm.horizontalAdvance(glyph_) * std::min<qreal>(1.35, std::sqrt(scale_));
        set(w, ascent, descent);
    }
    void paint(QPainter& p, QPointF o, const QColor& c) const override {
        if (glyph_.isEmpty()) {
            return;
        }
        p.save();
        p.setFont(font_);
        p.setPen(c);
        const qreal top = o.y() - ascent();
        const qreal sx = std::min<qreal>(1.35, std::sqrt(scale_));
        p.translate(o.x(), top);
        p.scale(sx, scale_);
        p.drawText(QPointF(0, -natural_.top()), glyph_);
        p.restore();
    }

private:
    QString glyph_;
    QFont font_;
    QRectF natural_;
    qreal scale_ = 1;
};

class RadicalBox : public Box {
public:
    RadicalBox(BoxPtr body, BoxPtr index, qreal size)
        : body_(std::move(body)), index_(std::move(index)), size_(size) {
        gap_ = size * 0.12;
        rule_ = std::max<qreal>(1, size * 0.05);
        sign_ = size * 0.6;
        indexW_ = index_ ? std::max<qreal>(0, index_->width() - sign_ * 0.4) : 0;
        set(indexW_ + sign_ + body_->width() + size * 0.08, body_->ascent() + gap_ + rule_ + size * 0.05,
            body_->descent() + size * 0.05);
    }
    void paint(QPainter& p, QPointF o, const QColor& c) const override {
        const qreal top = o.y() - body_->ascent() - gap_ - rule_;
        const qreal bottom = o.y() + body_->descent();
        const qreal x0 = o.x() + indexW_;
        QPainterPath path;
        path.moveTo(x0, bottom - (bottom - top) * 0.4);
        path.lineTo(x0 + sign_ * 0.25, bottom - (bottom - top) * 0.5);
        path.lineTo(x0 + sign_ * 0.55, bottom);
        path.lineTo(x0 + sign_, top + rule_ / 2);
        path.lineTo(x0 + sign_ + body_->width() + size_ * 0.08, top + rule_ / 2);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c, rule_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.restore();
        if (index_) {
            index_->paint(p, QPointF(o.x(), bottom - (bottom - top) * 0.55), c);
        }
        body_->paint(p, QPointF(x0 + sign_, o.y()), c);
    }

private:
    BoxPtr body_;
    BoxPtr index_;
    qreal size_;
    qreal gap_ = 0, rule_ = 0, sign_ = 0, indexW_ = 0;
};

const QHash<QString, QString>& symbols() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const char* pairs[][2] = {
            {"alpha", "α"},
            {"beta", "β"},
            {"gamma", "γ"},
            {"delta", "δ"},
            {"epsilon", "ϵ"},
            {"varepsilon", "ε"},
            {"zeta", "ζ"},
            {"eta", "η"},
            {"theta", "θ"},
            {"vartheta", "ϑ"},
            {"iota", "ι"},
            {"kappa", "κ"},
            {"lambda", "λ"},
            {"mu", "μ"},
            {"nu", "ν"},
            {"xi", "ξ"},
            {"pi", "π"},
            {"varpi", "ϖ"},
            {"rho", "ρ"},
            {"varrho", "ϱ"},
            {"sigma", "σ"},
            {"varsigma", "ς"},
            {"tau", "τ"},
            {"upsilon", "υ"},
            {"phi", "ϕ"},
            {"varphi", "φ"},
            {"chi", "χ"},
            {"psi", "ψ"},
            {"omega", "ω"},
            {"Gamma", "Γ"},
            {"Delta", "Δ"},
            {"Theta", "Θ"},
            {"Lambda", "Λ"},
            {"Xi", "Ξ"},
            {"Pi", "Π"},
            {"Sigma", "Σ"},
            {"Upsilon", "Υ"},
            {"Phi", "Φ"},
            {"Psi", "Ψ"},
            {"Omega", "Ω"},
            {"times", "×"},
            {"cdot", "⋅"},
            {"pm", "±"},
            {"mp", "∓"},
            {"div", "÷"},
            {"ast", "∗"},
            {"star", "⋆"},
            {"leq", "≤"},
            {"le", "≤"},
            {"geq", "≥"},
            {"ge", "≥"},
            {"neq", "≠"},
            {"ne", "≠"},
            {"approx", "≈"},
            {"equiv", "≡"},
            {"sim", "∼"},
            {"simeq", "≃"},
            {"cong", "≅"},
            {"propto", "∝"},
            {"ll", "≪"},
            {"gg", "≫"},
            {"infty", "∞"},
            {"partial", "∂"},
            {"nabla", "∇"},
            {"to", "→"},
            {"rightarrow", "→"},
            {"leftarrow", "←"},
            {"gets", "←"},
            {"Rightarrow", "⇒"},
            {"Leftarrow", "⇐"},
            {"Leftrightarrow", "⇔"},
            {"leftrightarrow", "↔"},
            {"implies", "⟹"},
            {"iff", "⟺"},
            {"mapsto", "↦"},
            {"in", "∈"},
            {"notin", "∉"},
            {"ni", "∋"},
            {"subset", "⊂"},
            {"subseteq", "⊆"},
            {"supset", "⊃"},
            {"supseteq", "⊇"},
            {"cup", "∪"},
            {"cap", "∩"},
            {"emptyset", "∅"},
            {"varnothing", "∅"},
            {"forall", "∀"},
            {"exists", "∃"},
            {"neg", "¬"},
            {"lnot", "¬"},
            {"land", "∧"},
            {"wedge", "∧"},
            {"lor", "∨"},
            {"vee", "∨"},
            {"ldots", "…"},
            {"dots", "…"},
            {"cdots", "⋯"},
            {"vdots", "⋮"},
            {"ddots", "⋱"},
            {"prime", "′"},
            {"circ", "∘"},
            {"bullet", "∙"},
            {"degree", "°"},
            {"angle", "∠"},
            {"perp", "⊥"},
            {"parallel", "∥"},
            {"mid", "∣"},
            {"langle", "⟨"},
            {"rangle", "⟩"},
            {"lfloor", "⌊"},
            {"rfloor", "⌋"},
            {"lceil", "⌈"},
            {"rceil", "⌉"},
            {"|", "‖"},
            {"{", "{"},
            {"}", "}"},
            {"%", "%"},
            {"$", "$"},
            {"_", "_"},
            {"&", "&"},
            {"#", "#"},
            {"hbar", "ℏ"},
            {"ell", "ℓ"},
            {"Re", "ℜ"},
            {"Im", "ℑ"},
            {"aleph", "ℵ"},
            {"oplus", "⊕"},
            {"otimes", "⊗"},
            {"setminus", "∖"},
            {"backslash", "∖"},
            {"triangle", "△"},
            {"therefore", "∴"},
            {"because", "∵"},
            {"uparrow", "↑"},
            {"downarrow", "↓"},
            {"lvert", "|"},
            {"rvert", "|"},
            {"vert", "|"},
            {"Vert", "‖"},
            {"colon", ":"},
        };
        for (const auto& p : pairs) {
            t.insert(QString::fromLatin1(p[0]), QString::fromUtf8(p[1]));
        }
        return t;
    }();
    return table;
}

const QHash<QString, QString>& bigOperators() {
    static const QHash<QString, QString> table{
        {QStringLiteral("sum"), QStringLiteral("∑")},       {QStringLiteral("prod"), QStringLiteral("∏")},
        {QStringLiteral("coprod"), QStringLiteral("∐")},    {QStringLiteral("int"), QStringLiteral("∫")},
        {QStringLiteral("iint"), QStringLiteral("∬")},      {QStringLiteral("iiint"), QStringLiteral("∭")},
        {QStringLiteral("oint"), QStringLiteral("∮")},      {QStringLiteral("bigcup"), QStringLiteral("⋃")},
        {QStringLiteral("bigcap"), QStringLiteral("⋂")},    {QStringLiteral("bigoplus"), QStringLiteral("⨁")},
        {QStringLiteral("bigotimes"), QStringLiteral("⨂")},
    };
    return table;
}

bool isFunctionName(const QString& name) {
    static const QStringList names{
        QStringLiteral("sin"),    QStringLiteral("cos"),    QStringLiteral("tan"),
        QStringLiteral("cot"),    QStringLiteral("sec"),    QStringLiteral("csc"),
        QStringLiteral("arcsin"), QStringLiteral("arccos"), QStringLiteral("arctan"),
        QStringLiteral("sinh"),   QStringLiteral("cosh"),   QStringLiteral("tanh"),
        QStringLiteral("log"),    QStringLiteral("ln"),     QStringLiteral("lg"),
        QStringLiteral("exp"),    QStringLiteral("lim"),    QStringLiteral("max"),
        QStringLiteral("min"),    QStringLiteral("sup"),    QStringLiteral("inf"),
        QStringLiteral("det"),    QStringLiteral("arg"),    QStringLiteral("gcd"),
        QStringLiteral("Pr"),     QStringLiteral("mod"),    QStringLiteral("deg"),
        QStringLiteral("dim"),    QStringLiteral("ker"),    QStringLiteral("limsup"),
        QStringLiteral("liminf"), QStringLiteral("argmax"), QStringLiteral("argmin"),
    };
    return names.contains(name);
}

bool limitsBelow(const QString& name) {
    return name == QLatin1String("lim") || name == QLatin1String("max") || name == QLatin1String("min") ||
           name == QLatin1String("sup") || name == QLatin1String("inf") || name == QLatin1String("limsup") ||
           name == QLatin1String("liminf") || name == QLatin1String("argmax") ||
           name == QLatin1String("argmin");
}

// A recursive-descent reader of TeX math producing boxes directly.
class Typesetter {
public:
    Typesetter(const QString& tex, qreal size, int weight, bool display)
        : s_(tex), base_(size), weight_(weight), display_(display) {}

    BoxPtr run() {
        BoxPtr b = list(base_, QString());
        if (pos_ < s_.size()) {
            throw ParseError();
        }
        return b;
    }

private:
    QChar peek() const { return pos_ < s_.size() ? s_[pos_] : QChar(); }
    bool atEnd() const { return pos_ >= s_.size(); }
    void skipSpaces() {
        while (!atEnd() && s_[pos_].isSpace()) {
            ++pos_;
        }
    }

    QString command() {
        // After the backslash.
        if (atEnd()) {
            throw ParseError();
        }
        const qsizetype start = pos_;
        if (s_[pos_].isLetter() && s_[pos_].unicode() < 128) {
            while (!atEnd() && s_[pos_].isLetter() && s_[pos_].unicode() < 128) {
                ++pos_;
            }
        } else {
            ++pos_;
        }
        return s_.mid(start, pos_ - start);
    }

    qreal axis(qreal size) const { return size * 0.25; }

    BoxPtr glyph(const QString& text, Face face, qreal size) {
        return std::make_shared<GlyphBox>(text, faceFont(face, size, weight_));
    }

    // A braced group, or a single token as an argument.
    BoxPtr argument(qreal size) {
        skipSpaces();
        if (peek() == QLatin1Char('{')) {
            ++pos_;
            BoxPtr b = list(size, QStringLiteral("}"));
            if (peek() != QLatin1Char('}')) {
                throw ParseError();
            }
            ++pos_;
            return b;
        }
        BoxPtr b = atom(size);
        if (!b) {
            throw ParseError();
        }
        return b;
    }

    QString rawArgument() {
        skipSpaces();
        if (peek() != QLatin1Char('{')) {
            if (atEnd()) {
                throw ParseError();
            }
            return QString(s_[pos_++]);
        }
        int depth = 0;
        const qsizetype start = ++pos_;
        while (!atEnd()) {
            if (s_[pos_] == QLatin1Char('{')) {
                ++depth;
            } else if (s_[pos_] == QLatin1Char('}')) {
                if (depth == 0) {
                    return s_.mid(start, pos_++ - start);
                }
                --depth;
            }
            ++pos_;
        }
        throw ParseError();
    }

    // Items up to `stop` ("}" or a \right, \end, & or \\ inside environments).
    BoxPtr list(qreal size, const QString& stop) {
        std::vector<BoxPtr> items;
        while (true) {
            skipSpaces();
            if (atEnd()) {
                if (!stop.isEmpty() && stop != QLatin1String("&")) {
                    throw ParseError();
                }
                break;
            }
            const QChar c = peek();
            if (c == QLatin1Char('}')) {
                break;
            }
            if (c == QLatin1Char('&') || s_.mid(pos_, 2) == QLatin1String("\\\\") ||
                s_.mid(pos_, 6) == QLatin1String("\\right") || s_.mid(pos_, 4) == QLatin1String("\\end")) {
                if (stop.isEmpty()) {
                    throw ParseError();
                }
                break;
            }
            BoxPtr a = atom(size);
            if (!a) {
                continue;
            }
            items.push_back(scripts(a, size));
        }
        return std::make_shared<RowBox>(std::move(items));
    }

    BoxPtr scripts(BoxPtr base, qreal size, bool below = false) {
        BoxPtr sup;
        BoxPtr sub;
        while (true) {
            skipSpaces();
            if (peek() == QLatin1Char('^') && !sup) {
                ++pos_;
                sup = argument(size * 0.7);
            } else if (peek() == QLatin1Char('_') && !sub) {
                ++pos_;
                sub = argument(size * 0.7);
            } else if (peek() == QLatin1Char('\'')) {
                ++pos_;
                sup = glyph(QStringLiteral("′"), Face::Main, size * 0.8);
            } else {
                break;
            }
        }
        if (!sup && !sub) {
            return base;
        }
        if (below) {
            // Limits centred above and below.
            const qreal w = std::max({base->width(), sup ? sup->width() : 0, sub ? sub->width() : 0});
            std::vector<StackBox::Part> parts{{base, (w - base->width()) / 2, 0}};
            const qreal gap = size * 0.15;
            if (sup) {
                parts.push_back({sup, (w - sup->width()) / 2, -(base->ascent() + gap + sup->descent())});
            }
            if (sub) {
                parts.push_back({sub, (w - sub->width()) / 2, base->descent() + gap + sub->ascent()});
            }
            return std::make_shared<StackBox>(std::move(parts), std::vector<StackBox::Rule>{}, w);
        }
        const qreal supShift = std::max(base->ascent() - size * 0.2, size * 0.38);
        const qreal subShift = std::max(base->descent() + size * 0.1, size * 0.2);
        std::vector<StackBox::Part> parts{{base, 0, 0}};
        qreal w = base->width();
        qreal extra = 0;
        if (sup) {
            parts.push_back({sup, w + size * 0.05, -supShift});
            extra = std::max(extra, sup->width() + size * 0.05);
        }
        if (sub) {
            parts.push_back({sub, w + size * 0.02, subShift});
            extra = std::max(extra, sub->width() + size * 0.02);
        }
        return std::make_shared<StackBox>(std::move(parts), std::vector<StackBox::Rule>{},
                                          w + extra + size * 0.05);
    }

    BoxPtr fraction(BoxPtr num, BoxPtr den, qreal size, bool rule) {
        const qreal w = std::max(num->width(), den->width()) + size * 0.2;
        const qreal a = axis(size);
        const qreal t = std::max<qreal>(1, size * 0.05);
        const qreal gap = size * 0.18;
        std::vector<StackBox::Part> parts{{num, (w - num->width()) / 2, -(a + t / 2 + gap + num->descent())},
                                          {den, (w - den->width()) / 2, -a + t / 2 + gap + den->ascent()}};
        std::vector<StackBox::Rule> rules;
        if (rule) {
            rules.push_back({QRectF(size * 0.05, -a - t / 2, w - size * 0.1, t)});
        }
        return std::make_shared<RowBox>(
            std::vector<BoxPtr>{std::make_shared<SpaceBox>(size * 0.08),
                                std::make_shared<StackBox>(std::move(parts), std::move(rules), w),
                                std::make_shared<SpaceBox>(size * 0.08)});
    }

    // The delimiter named after \left, \right or \big: "." is none.
    QString delimiter() {
        skipSpaces();
        if (atEnd()) {
            throw ParseError();
        }
        if (peek() == QLatin1Char('\\')) {
            ++pos_;
            const QString name = command();
            if (name == QLatin1String("{") || name == QLatin1String("lbrace")) {
                return QStringLiteral("{");
            }
            if (name == QLatin1String("}") || name == QLatin1String("rbrace")) {
                return QStringLiteral("}");
            }
            const auto it = symbols().constFind(name);
            if (it == symbols().cend()) {
                throw ParseError();
            }
            return *it;
        }
        const QChar c = s_[pos_++];
        if (c == QLatin1Char('.')) {
            return {};
        }
        if (QStringLiteral("()[]|/<>").contains(c)) {
            return c == QLatin1Char('<')   ? QStringLiteral("⟨")
                   : c == QLatin1Char('>') ? QStringLiteral("⟩")
                                           : QString(c);
        }
        throw ParseError();
    }

    BoxPtr fenced(const QString& left, BoxPtr body, const QString& right, qreal size) {
        const qreal a = axis(size);
        const qreal half = std::max(body->ascent() - a, body->descent() + a) + size * 0.1;
        const qreal asc = std::max(a + half, size * 0.75);
        const qreal desc = std::max(half - a, size * 0.25);
        return std::make_shared<RowBox>(
            std::vector<BoxPtr>{std::make_shared<DelimBox>(left, size, asc, desc, weight_), body,
                                std::make_shared<DelimBox>(right, size, asc, desc, weight_)});
    }

    BoxPtr environment(qreal size) {
        const QString name = rawArgument();
        QString left, right;
        if (name == QLatin1String("pmatrix")) {
            left = QStringLiteral("(");
            right = QStringLiteral(")");
        } else if (name == QLatin1String("bmatrix")) {
            left = QStringLiteral("[");
            right = QStringLiteral("]");
        } else if (name == QLatin1String("Bmatrix")) {
            left = QStringLiteral("{");
            right = QStringLiteral("}");
        } else if (name == QLatin1String("vmatrix")) {
            left = right = QStringLiteral("|");
        } else if (name == QLatin1String("Vmatrix")) {
            left = right = QStringLiteral("‖");
        } else if (name == QLatin1String("cases")) {
            left = QStringLiteral("{");
        } else if (name == QLatin1String("array")) {
            rawArgument();  // column spec: every column is centred here
        } else if (name != QLatin1String("matrix") && name != QLatin1String("aligned") &&
                   name != QLatin1String("align") && name != QLatin1String("align*") &&
                   name != QLatin1String("gathered") && name != QLatin1String("smallmatrix")) {
            throw ParseError();
        }
        const bool leftAligned = name == QLatin1String("cases") || name.startsWith(QLatin1String("align"));
        std::vector<std::vector<BoxPtr>> rows(1);
        while (true) {
            rows.back().push_back(list(size, QStringLiteral("&")));
            skipSpaces();
            if (peek() == QLatin1Char('&')) {
                ++pos_;
                continue;
            }
            if (s_.mid(pos_, 2) == QLatin1String("\\\\")) {
                pos_ += 2;
                rows.emplace_back();
                continue;
            }
            if (s_.mid(pos_, 4) == QLatin1String("\\end")) {
                pos_ += 4;
                if (rawArgument() != name) {
                    throw ParseError();
                }
                break;
            }
            throw ParseError();
        }
        if (rows.size() > 1 && rows.back().size() == 1 && rows.back()[0]->width() == 0) {
            rows.pop_back();
        }
        size_t cols = 0;
        for (const auto& r : rows) {
            cols = std::max(cols, r.size());
        }
        std::vector<qreal> colW(cols, 0);
        for (const auto& r : rows) {
            for (size_t c = 0; c < r.size(); ++c) {
                colW[c] = std::max(colW[c], r[c]->width());
            }
        }
        const qreal colGap = size * 0.8;
        const qreal rowGap = size * 0.35;
        qreal total = 0;
        std::vector<qreal> rowTop;
        for (const auto& r : rows) {
            qreal a = size * 0.7, d = size * 0.3;
            for (const BoxPtr& b : r) {
                a = std::max(a, b->ascent());
                d = std::max(d, b->descent());
            }
            rowTop.push_back(total + a);
            total += a + d + rowGap;
        }
        total -= rowGap;
        const qreal shift = total / 2 + axis(size);  // centre on the math axis
        std::vector<StackBox::Part> parts;
        qreal width = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            qreal x = 0;
            for (size_t c = 0; c < cols; ++c) {
                if (c < rows[r].size()) {
                    const BoxPtr& b = rows[r][c];
                    const qreal dx = leftAligned ? 0 : (colW[c] - b->width()) / 2;
                    parts.push_back({b, x + dx, rowTop[r] - shift});
                }
                x += colW[c] + (c + 1 < cols ? colGap : 0);
            }
            width = std::max(width, x);
        }
        BoxPtr grid = std::make_shared<StackBox>(std::move(parts), std::vector<StackBox::Rule>{}, width);
        if (left.isEmpty() && right.isEmpty()) {
            return grid;
        }
        return fenced(left, grid, right, size);
    }

    BoxPtr atom(qreal size) {
        const QChar c = s_[pos_];
        if (c == QLatin1Char('{')) {
            return argument(size);
        }
        if (c == QLatin1Char('^') || c == QLatin1Char('_')) {
            // A script with nothing before it attaches to an empty base.
            return scripts(std::make_shared<SpaceBox>(0), size);
        }
        if (c == QLatin1Char('}') || c == QLatin1Char('&')) {
            throw ParseError();
        }
        if (c != QLatin1Char('\\')) {
            ++pos_;
            if (c.isLetter() && c.unicode() < 128) {
                return glyph(QString(c), Face::MathItalic, size);
            }
            if (QStringLiteral("+-=<>*").contains(c)) {
                const QString op = c == QLatin1Char('-')   ? QStringLiteral("−")
                                   : c == QLatin1Char('*') ? QStringLiteral("∗")
                                                           : QString(c);
                const qreal pad =
                    c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') ? 0.28 : 0.22;
                return std::make_shared<RowBox>(std::vector<BoxPtr>{std::make_shared<SpaceBox>(size * pad),
                                                                    glyph(op, Face::Main, size),
                                                                    std::make_shared<SpaceBox>(size * pad)});
            }
            if (c == QLatin1Char(',')) {
                return std::make_shared<RowBox>(std::vector<BoxPtr>{
                    glyph(QStringLiteral(","), Face::Main, size), std::make_shared<SpaceBox>(size * 0.17)});
            }
            return glyph(QString(c), Face::Main, size);
        }
        ++pos_;
        const QString name = command();
        if (name == QLatin1String(",") || name == QLatin1String(":") || name == QLatin1String(";") ||
            name == QLatin1String(" ")) {
            return std::make_shared<SpaceBox>(size * (name == QLatin1String(",")   ? 0.17
                                                      : name == QLatin1String(":") ? 0.22
                                                                                   : 0.28));
        }
        if (name == QLatin1String("!")) {
            return std::make_shared<SpaceBox>(-size * 0.17);
        }
        if (name == QLatin1String("quad") || name == QLatin1String("qquad")) {
            return std::make_shared<SpaceBox>(size * (name == QLatin1String("quad") ? 1 : 2));
        }
        if (name == QLatin1String("displaystyle") || name == QLatin1String("textstyle") ||
            name == QLatin1String("limits") || name == QLatin1String("nolimits") ||
            name == QLatin1String("left.")) {
            return nullptr;
        }
        if (name == QLatin1String("frac") || name == QLatin1String("dfrac") ||
            name == QLatin1String("tfrac") || name == QLatin1String("binom")) {
            const qreal inner = name == QLatin1String("dfrac") || (display_ && name != QLatin1String("tfrac"))
                                    ? size
                                    : size * 0.8;
            BoxPtr num = argument(inner);
            BoxPtr den = argument(inner);
            if (name == QLatin1String("binom")) {
                return fenced(QStringLiteral("("), fraction(num, den, size, false), QStringLiteral(")"),
                              size);
            }
            return fraction(num, den, size, true);
        }
        if (name == QLatin1String("sqrt")) {
            BoxPtr index;
            skipSpaces();
            if (peek() == QLatin1Char('[')) {
                ++pos_;
                std::vector<BoxPtr> items;
                while (!atEnd() && peek() != QLatin1Char(']')) {
                    if (BoxPtr a = atom(size * 0.55)) {
                        items.push_back(a);
                    }
                }
                if (atEnd()) {
                    throw ParseError();
                }
                ++pos_;
                index = std::make_shared<RowBox>(std::move(items));
            }
            return std::make_shared<RadicalBox>(argument(size), index, size);
        }
        if (name == QLatin1String("left")) {
            const QString l = delimiter();
            BoxPtr body = list(size, QStringLiteral("\\right"));
            if (s_.mid(pos_, 6) != QLatin1String("\\right")) {
                throw ParseError();
            }
            pos_ += 6;
            return fenced(l, body, delimiter(), size);
        }
        if (name == QLatin1String("big") || name == QLatin1String("Big") || name == QLatin1String("bigg") ||
            name == QLatin1String("Bigg") || name.startsWith(QLatin1String("bigl")) ||
            name.startsWith(QLatin1String("bigr")) || name.startsWith(QLatin1String("Bigl")) ||
            name.startsWith(QLatin1String("Bigr"))) {
            const qreal factor =
                name.startsWith(QLatin1String("bigg")) || name.startsWith(QLatin1String("Bigg")) ? 2.4
                : name.startsWith(QLatin1String("Big"))                                          ? 1.8
                                                                                                 : 1.2;
            const QString d = delimiter();
            return std::make_shared<DelimBox>(d, size, size * 0.5 * factor + axis(size),
                                              size * 0.5 * factor - axis(size), weight_);
        }
        if (name == QLatin1String("begin")) {
            return environment(size);
        }
        if (name == QLatin1String("text") || name == QLatin1String("textrm") ||
            name == QLatin1String("mathrm") || name == QLatin1String("operatorname") ||
            name == QLatin1String("textit") || name == QLatin1String("mbox")) {
            const QString raw = rawArgument();
            if (name == QLatin1String("mathrm") || name == QLatin1String("operatorname")) {
                return glyph(QString(raw).remove(QLatin1Char(' ')), Face::Main, size);
            }
            QFont f = faceFont(Face::Main, size, weight_);
            f.setItalic(name == QLatin1String("textit"));
            return std::make_shared<GlyphBox>(raw, f);
        }
        if (name == QLatin1String("mathbf") || name == QLatin1String("textbf") ||
            name == QLatin1String("boldsymbol") || name == QLatin1String("bm")) {
            return glyph(rawArgument(), Face::Bold, size);
        }
        if (name == QLatin1String("mathit")) {
            return glyph(rawArgument(), Face::MathItalic, size);
        }
        if (name == QLatin1String("mathbb") || name == QLatin1String("mathcal") ||
            name == QLatin1String("mathsf")) {
            static const QHash<QChar, QString> bb{{QLatin1Char('R'), QStringLiteral("ℝ")},
                                                  {QLatin1Char('N'), QStringLiteral("ℕ")},
                                                  {QLatin1Char('Z'), QStringLiteral("ℤ")},
                                                  {QLatin1Char('Q'), QStringLiteral("ℚ")},
                                                  {QLatin1Char('C'), QStringLiteral("ℂ")}};
            const QString raw = rawArgument();
            if (name == QLatin1String("mathbb") && raw.size() == 1 && bb.contains(raw[0])) {
                return glyph(bb.value(raw[0]), Face::Main, size);
            }
            return glyph(raw, Face::Main, size);
        }
        if (name == QLatin1String("hat") || name == QLatin1String("bar") || name == QLatin1String("vec") ||
            name == QLatin1String("dot") || name == QLatin1String("ddot") || name == QLatin1String("tilde") ||
            name == QLatin1String("overline") || name == QLatin1String("widehat") ||
            name == QLatin1String("widetilde") || name == QLatin1String("underline")) {
            BoxPtr body = argument(size);
            if (name == QLatin1String("overline") || name == QLatin1String("underline")) {
                const qreal t = std::max<qreal>(1, size * 0.05);
                const qreal y = name == QLatin1String("overline") ? -(body->ascent() + size * 0.1 + t)
                                                                  : body->descent() + size * 0.1;
                return std::make_shared<StackBox>(
                    std::vector<StackBox::Part>{{body, 0, 0}},
                    std::vector<StackBox::Rule>{{QRectF(0, y, body->width(), t)}}, body->width());
            }
            static const QHash<QString, QString> marks{{QStringLiteral("hat"), QStringLiteral("^")},
                                                       {QStringLiteral("widehat"), QStringLiteral("^")},
                                                       {QStringLiteral("bar"), QStringLiteral("¯")},
                                                       {QStringLiteral("vec"), QStringLiteral("→")},
                                                       {QStringLiteral("dot"), QStringLiteral("˙")},
                                                       {QStringLiteral("ddot"), QStringLiteral("¨")},
                                                       {QStringLiteral("tilde"), QStringLiteral("~")},
                                                       {QStringLiteral("widetilde"), QStringLiteral("~")}};
            BoxPtr mark =
                glyph(marks.value(name), Face::Main, size * (name == QLatin1String("vec") ? 0.6 : 0.8));
            const qreal w = std::max(body->width(), mark->width());
            return std::make_shared<StackBox>(
                std::vector<StackBox::Part>{
                    {body, (w - body->width()) / 2, 0},
                    {mark, (w - mark->width()) / 2, -(body->ascent() + size * 0.05 + mark->descent())}},
                std::vector<StackBox::Rule>{}, w);
        }
        if (const auto op = bigOperators().constFind(name); op != bigOperators().cend()) {
            const bool integral = name.contains(QLatin1String("int"));
            BoxPtr sym = glyph(*op, display_ ? Face::Size2 : Face::Size1, size);
            // Centre the operator on the math axis.
            const qreal shift = (sym->ascent() - sym->descent()) / 2 - axis(size);
            BoxPtr centred = std::make_shared<ShiftBox>(sym, 0, shift, sym->width() + size * 0.1);
            BoxPtr withScripts = scripts(centred, size, display_ && !integral);
            return std::make_shared<RowBox>(
                std::vector<BoxPtr>{withScripts, std::make_shared<SpaceBox>(size * 0.17)});
        }
        if (isFunctionName(name)) {
            BoxPtr word = glyph(name, Face::Main, size);
            BoxPtr withScripts = scripts(word, size, display_ && limitsBelow(name));
            return std::make_shared<RowBox>(
                std::vector<BoxPtr>{withScripts, std::make_shared<SpaceBox>(size * 0.17)});
        }
        if (const auto sym = symbols().constFind(name); sym != symbols().cend()) {
            const bool lowerGreek =
                sym->size() == 1 && sym->at(0).unicode() >= 0x3B1 && sym->at(0).unicode() <= 0x3F5;
            const bool relation = QStringLiteral("≤≥≠≈≡∼≃≅∝≪≫→←⇒⇐⇔↔⟹⟺↦∈∉∋⊂⊆⊃⊇").contains(*sym);
            const bool binary = QStringLiteral("×⋅±∓÷∗⋆∪∩∧∨∘⊕⊗∖").contains(*sym);
            BoxPtr g = glyph(*sym, lowerGreek ? Face::MathItalic : Face::Main, size);
            if (relation || binary) {
                const qreal pad = size * (relation ? 0.28 : 0.22);
                return std::make_shared<RowBox>(
                    std::vector<BoxPtr>{std::make_shared<SpaceBox>(pad), g, std::make_shared<SpaceBox>(pad)});
            }
            return g;
        }
        throw ParseError();
    }

    const QString& s_;
    qsizetype pos_ = 0;
    qreal base_;
    int weight_;
    bool display_;
};

}  // namespace

std::shared_ptr<TexBox> TexBox::typeset(const QString& tex, qreal fontSize, int weight, bool display) {
    if (tex.trimmed().isEmpty() || tex.size() > 4000) {
        return nullptr;
    }
    try {
        return Typesetter(tex, fontSize, weight, display).run();
    } catch (const ParseError&) {
        return nullptr;
    }
}

}  // namespace qd::widgets
