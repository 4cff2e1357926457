#pragma once

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

namespace qd::test {

// Collects the log lines of one category for the lifetime of the object, debug lines included.
// Lines of other categories go to the previous handler. One capture at a time.
class LogCapture {
public:
    struct Line {
        QtMsgType type;
        QString text;
    };

    explicit LogCapture(const char* category) {
        std::lock_guard lock(mutex());
        state().category = category;
        state().lines.clear();
        QLoggingCategory::setFilterRules(QString::fromLatin1(category) + QStringLiteral(".debug=true"));
        state().previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        std::lock_guard lock(mutex());
        qInstallMessageHandler(state().previous);
        QLoggingCategory::setFilterRules(QString());
        state().category.clear();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QList<Line> lines() const {
        std::lock_guard lock(mutex());
        return state().lines;
    }
    // Every captured text, one per line.
    QString text() const {
        QStringList texts;
        for (const Line& line : lines()) {
            texts << line.text;
        }
        return texts.join(u'\n');
    }
    qsizetype count(QtMsgType type) const {
        qsizetype n = 0;
        for (const Line& line : lines()) {
            n += line.type == type ? 1 : 0;
        }
        return n;
    }

private:
    struct State {
        QByteArray category;
        QList<Line> lines;
        QtMessageHandler previous = nullptr;
    };
    static State& state() {
        static State s;
        return s;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        QtMessageHandler forward = nullptr;
        {
            std::lock_guard lock(mutex());
            if (context.category && state().category == context.category) {
                state().lines.append(Line{type, message});
                return;
            }
            forward = state().previous;
        }
        if (forward) {
            forward(type, context, message);
        }
    }
};

}  // namespace qd::test
