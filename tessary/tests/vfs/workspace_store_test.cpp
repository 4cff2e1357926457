#include "tessary/stores/workspace_store.h"
#include "tessary/core/path/path_resolver.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/task/models/workspace_file.h"
#include "tessary/core/workspace/workspace_tree_scanner.h"
#include "tessary/stores/artifact_store.h"
#include "tessary/stores/task_store.h"
#include "tessary/tests/tool/tool_test_support.h"
#include "testing/change_counter.h"
#include "testing/run_task.h"
#include "testing/temp_home.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <unistd.h>

namespace qd::tessary {
namespace {

using framework::Json;
using tooltest::TempTree;

QStringList names(const QList<WorkspaceFile>& files) {
    QStringList out;
    for (const WorkspaceFile& file : files) {
        out.append(file.name);
    }
    out.sort();
    return out;
}

const WorkspaceDirectory* child(const WorkspaceDirectory& dir, const QString& name) {
    for (const WorkspaceDirectory& sub : dir.subdirectories) {
        if (sub.name == name) {
            return &sub;
        }
    }
    return nullptr;
}

TEST(WorkspaceFile, ExtensionsAndTypes) {
    const struct {
        const char* name;
        std::optional<QString> extension;
        bool code;
        bool image;
    } files[] = {
        {"archive.tar.gz", "gz", false, false},
        {".env", "env", false, false},
        {"file.", "", false, false},
        {"README", std::nullopt, false, false},
        {"a.json", "json", true, false},
        {"P.JPG", "jpg", false, true},
        {"Makefile", std::nullopt, false, false},
    };
    for (const auto& f : files) {
        WorkspaceFile file{f.name, f.name, f.name};
        EXPECT_EQ(file.extension(), f.extension) << f.name;
        EXPECT_EQ(file.isCode(), f.code) << f.name;
        EXPECT_EQ(file.isImage(), f.image) << f.name;
    }
    const struct {
        const char* extension;
        WorkspaceFileType type;
    } types[] = {{"JPG", WorkspaceFileType::image},   {"Md", WorkspaceFileType::document},
                 {"json", WorkspaceFileType::config}, {"", WorkspaceFileType::other},
                 {"exe", WorkspaceFileType::other},   {"sqlite", WorkspaceFileType::data},
                 {"plot", WorkspaceFileType::chart}};
    for (const auto& t : types) {
        EXPECT_EQ(WorkspaceFile::inferTypeFromExtension(t.extension), t.type) << t.extension;
    }
    const struct {
        qint64 size;
        const char* shown;
    } sizes[] = {{0, "0 B"},
                 {512, "512 B"},
                 {1024, "1.0 KB"},
                 {1536, "1.5 KB"},
                 {1048575, "1024.0 KB"},
                 {1048576, "1.0 MB"},
                 {1073741824, "1.0 GB"}};
    for (const auto& s : sizes) {
        EXPECT_EQ(WorkspaceFile::formatSize(s.size), s.shown);
    }
    EXPECT_EQ(WorkspaceFile{}.sizeDisplay(), std::nullopt);
}

TEST(WorkspaceFile, ValueSemanticsAndJson) {
    WorkspaceFile a{"/w/a.md", "a.md", "/w/a.md", WorkspaceFileType::document};
    a.metadata = Json{{"k", 1}};
    WorkspaceFile b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.metadata = Json{{"k", 2}};
    EXPECT_NE(a, b);
    EXPECT_EQ(
        WorkspaceFile({"i", "n", "p"}).toJson().dump(),
        R"({"id":"i","name":"n","path":"p","type":"other","mimeType":null,"size":null,"isDirectory":false,)"
        R"("taskId":null,"patientId":null,"createdAt":null,"modifiedAt":null,"content":null,"previewUrl":null,)"
        R"("thumbnailUrl":null,"tags":[],"isAIGenerated":false,"metadata":null})");
    EXPECT_TRUE(a.toString().startsWith(
        "WorkspaceFile(id: /w/a.md, name: a.md, path: /w/a.md, type: WorkspaceFileType.document"));

    const QDateTime t = QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
    WorkspaceDirectory deeper{"d", "d", "d", {}, {}, {WorkspaceFile{"d", "d", "d"}}, {}, t, t};
    WorkspaceDirectory sub{"s", "s", "s", {}, {}, {WorkspaceFile{"c", "c", "c"}}, {deeper}, t, t};
    WorkspaceDirectory root{
        "r", "r", "r", {}, {}, {WorkspaceFile{"a", "a", "a"}, WorkspaceFile{"b", "b", "b"}}, {sub}, t, t};
    QStringList order;
    for (const WorkspaceFile& f : root.allFiles()) {
        order.append(f.name);
    }
    EXPECT_EQ(order, (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(root.totalFileCount(), 4);
    EXPECT_EQ(WorkspaceDirectory{}.totalFileCount(), 0);
    WorkspaceDirectory copy = root;
    EXPECT_EQ(copy, root);
    EXPECT_EQ(qHash(copy), qHash(root));
    EXPECT_EQ(root.toJson()["subdirectories"][0]["files"][0]["name"], "c");
}

// Folder links are never followed, so a loop ends; skipped folders vanish at any depth, files of the
// same name stay; a file link counts as its file, a dangling one is ignored.
TEST(WorkspaceTreeScanner, LinkLoopAndSkippedFolders) {
    TempTree tree;
    tree.write("ws/a.md", "aaa");
    tree.write("ws/sub/b.py", "b");
    tree.write("ws/sub/scenario_runs/run.json", "{}");
    tree.write("ws/panorama/p.md", "p");
    tree.write("ws/deep/x/panorama", "a file");
    tree.write("outside/o.md", "o");
    QFile::link(tree.file("ws"), tree.file("ws/sub/loop"));
    QFile::link(tree.file("outside"), tree.file("ws/out"));
    QFile::link(tree.file("ws/a.md"), tree.file("ws/alias.md"));
    QFile::link(tree.file("gone"), tree.file("ws/dangling"));
    const WorkspaceDirectory root = WorkspaceTreeScanner().scan(tree.file("ws"));
    EXPECT_EQ(names(root.allFiles()), (QStringList{"a.md", "alias.md", "b.py", "panorama"}));
    EXPECT_EQ(root.totalFileCount(), 4);
    EXPECT_EQ(child(root, "panorama"), nullptr);
    EXPECT_EQ(child(root, "out"), nullptr);
    ASSERT_NE(child(root, "sub"), nullptr);
    EXPECT_EQ(child(*child(root, "sub"), "scenario_runs"), nullptr);
    EXPECT_EQ(child(*child(root, "sub"), "loop"), nullptr);
    EXPECT_TRUE(root.isSystem);
    for (const WorkspaceFile& file : root.files) {
        EXPECT_EQ(file.type, WorkspaceFileType::other);
        EXPECT_EQ(file.path, tree.file("ws/" + file.name));
    }
    EXPECT_EQ(
        std::find_if(root.files.begin(), root.files.end(), [](const auto& f) { return f.name == "a.md"; })
            ->size,
        3);
}

TEST(WorkspaceTreeScanner, UnreadableFolderBecomesAnEmptyRecord) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every folder";
    }
    TempTree tree;
    tree.write("ws/locked/x.md", "x");
    tree.write("ws/open/y.md", "y");
    QFile::setPermissions(tree.file("ws/locked"), QFile::WriteOwner);
    const WorkspaceDirectory root = WorkspaceTreeScanner().scan(tree.file("ws"));
    QFile::setPermissions(tree.file("ws/locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_NE(child(root, "locked"), nullptr);
    EXPECT_TRUE(child(root, "locked")->files.isEmpty());
    EXPECT_TRUE(child(root, "locked")->isSystem);
    EXPECT_EQ(names(root.allFiles()), QStringList{"y.md"});
}

TEST(WorkspaceStore, ScansTheRootAndFindsTheCurrentFolder) {
    test::TempHome home;
    UnifiedPathService::instance().clearCache();
    TempTree tree;
    tree.write("ws/a.md", "a");
    tree.write("ws/sub/b.md", "b");
    PathResolver::instance().reset();
    WorkspaceStore store;
    test::ChangeCounter loading(store.isLoading());
    test::runTask(store.setRootDirectory(tree.file("ws")));
    EXPECT_EQ(loading.count, 2);
    EXPECT_FALSE(store.isLoading().get());
    ASSERT_TRUE(store.directoryTree().get());
    EXPECT_EQ(store.directoryTree().get()->totalFileCount(), 2);
    EXPECT_EQ(PathResolver::instance().currentDirectory(), tree.file("ws"));
    EXPECT_TRUE(store.filesInCurrentDirectory().isEmpty());
    test::runTask(store.setCurrentDirectory(tree.file("ws")));
    EXPECT_EQ(names(store.filesInCurrentDirectory()), QStringList{"a.md"});
    EXPECT_EQ(store.subdirectoriesInCurrentDirectory().size(), 1);
    test::runTask(store.setCurrentDirectory(tree.file("ws/sub")));
    EXPECT_EQ(names(store.filesInCurrentDirectory()), QStringList{"b.md"});
    tree.write("ws/sub/c.md", "c");
    test::runTask(store.refresh());
    EXPECT_EQ(names(store.filesInCurrentDirectory()), (QStringList{"b.md", "c.md"}));
    EXPECT_EQ(store.statistics().toJson().dump(),
              R"({"totalFiles":0,"totalDirectories":2,"totalSize":0,"aiGeneratedFiles":0})");
    EXPECT_EQ(store.totalOutputFileSizeDisplay(), "0 B");

    // A missing folder (or a file) clears the tree and names the path as given.
    test::runTask(store.scanDirectory("~/nowhere"));
    EXPECT_EQ(store.errorMessage().get(), "目录不存在: ~/nowhere");
    EXPECT_FALSE(store.directoryTree().get());
    test::runTask(store.scanDirectory(tree.file("ws/a.md")));
    EXPECT_EQ(store.errorMessage().get(), "目录不存在: " + tree.file("ws/a.md"));
    PathResolver::instance().reset();
}

TEST(WorkspaceStore, ExpandsOnlyTheHomePrefix) {
    test::TempHome home;
    UnifiedPathService::instance().clearCache();
    const QString h = UnifiedPathService::instance().homeDirectory().value_or(QString());
    EXPECT_EQ(WorkspaceStore::expandHome("~/ws"), h + "/ws");
    EXPECT_EQ(WorkspaceStore::expandHome("~\\ws"), h + "\\ws");
    EXPECT_EQ(WorkspaceStore::expandHome("~"), "~");
    EXPECT_EQ(WorkspaceStore::expandHome("~other/ws"), "~other/ws");
    UnifiedPathService::instance().clearCache();
}

TEST(AgentStores, StartEmpty) {
    ArtifactStore artifacts;
    EXPECT_EQ(artifacts.artifactCount(), 0);
    EXPECT_FALSE(artifacts.hasChanges());
    EXPECT_EQ(artifacts.totalAdditions() + artifacts.totalDeletions(), 0);
    EXPECT_TRUE(artifacts.artifactsByType().isEmpty());
    EXPECT_TRUE(artifacts.filteredArtifacts().isEmpty());
    EXPECT_EQ(artifacts.searchQuery().get(), "");
    EXPECT_FALSE(artifacts.isLoading().get());
    EXPECT_EQ(artifacts.currentSessionId().get(), std::nullopt);

    TaskStore tasks;
    EXPECT_EQ(tasks.statistics().toJson().dump(),
              R"({"total":0,"inProgress":0,"completed":0,"archived":0,"forCurrentClient":0})");
    EXPECT_EQ(tasks.statistics().toString(),
              "TaskStatistics(total: 0, inProgress: 0, completed: 0, archived: 0)");
    EXPECT_TRUE(tasks.recentTasks().isEmpty());
    EXPECT_TRUE(tasks.tasksForClient().isEmpty());

    ClientStore clients;
    EXPECT_EQ(clients.statistics(), (QMap<QString, int>{{"total", 0}}));
    EXPECT_EQ(clients.currentClient(), std::nullopt);
    EXPECT_TRUE(clients.showActiveOnly().get());
    EXPECT_FALSE(clients.isLoading().get());
}

}  // namespace
}  // namespace qd::tessary
