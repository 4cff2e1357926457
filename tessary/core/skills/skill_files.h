#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::tessary {

// A sample of the files beside a skill's SKILL.md for the skill tool's answer.
class SkillScanner {
public:
    static constexpr int kMaxFiles = 10;

    // The regular files directly in `directory` other than SKILL.md, in listing order, at most ten;
    // no recursion, links passed over. Never fails: a listing error is logged and ends the list.
    static QCoro::Task<QStringList> scanSkillFiles(QString directory);
    static QStringList scanSkillFilesNow(const QString& directory);
};

// "skill://" paths that the agent's file tools accept for a skill's files. Windows paths (a drive
// letter or a "\\" share) are compared in Windows style even on other hosts.
class SkillVirtualPaths {
public:
    // "skill://<id>/".
    static QString root(const QString& skillId);
    // The file's "skill://" path, or none when it lies outside the skill's folder.
    static std::optional<QString> file(const QString& filePath, const QString& skillDirectory,
                                       const QString& skillId);
    static bool looksLikeWindowsPath(const QString& path);
};

}  // namespace qd::tessary
