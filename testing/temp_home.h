#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace qd::test {

// Points HOME and the XDG base directories at a fresh temporary folder for its lifetime, so that
// QStandardPaths and QSettings resolve inside it; everything is put back on destruction.
//
// Layout: path()/home is HOME; XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_STATE_HOME
// are home/.config, home/.local/share, home/.cache and home/.local/state. TMPDIR and
// XDG_RUNTIME_DIR are left alone. The application and organisation names are not touched:
// locations end in whatever names the process has set.
class TempHome {
public:
    // Throws framework::IoError when the folders cannot be made.
    TempHome();
    ~TempHome();

    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    // The temporary root; removed on destruction.
    QString path() const { return dir_.path(); }
    QString homePath() const;

private:
    struct SavedVariable {
        QByteArray name;
        bool wasSet = false;
        QByteArray value;
    };

    QTemporaryDir dir_;
    QList<SavedVariable> saved_;
};

}  // namespace qd::test
