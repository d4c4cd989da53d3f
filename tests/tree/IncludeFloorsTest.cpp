// The floors of the source tree stay honest: a file includes only headers
// of its own library or of a library its library links, a library links
// only libraries of its own floor or below, and no two classes (a header
// with its sources, one per concern) need each other, however many files
// lie between them. The build's own
// description of its targets (CMake's file API reply in the build folder)
// says which files each library and program is built from and what each
// links; the includes are read from the files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Target {
    std::string name;
    bool isLibrary = false;
    std::set<std::string> links;     // every target it links, directly or not
    std::vector<std::string> files;  // its sources, relative to the source folder
};

QJsonObject ReadJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The targets of the build's first configuration, or none when the build
// folder holds no reply (it was configured before the query was written).
std::vector<Target> ReadTargets(const QString& buildFolder, const QString& sourceFolder) {
    const QString relative = QDir(sourceFolder).relativeFilePath(buildFolder);
    const QString buildInSource = relative.startsWith("..") ? QString() : relative + "/";
    const QDir reply(buildFolder + "/.cmake/api/v1/reply");
    const QStringList indexes = reply.entryList({"index-*.json"}, QDir::Files, QDir::Name);
    if (indexes.isEmpty()) return {};
    const QJsonObject index = ReadJson(reply.filePath(indexes.last()));
    const QString codemodelFile =
        index["reply"].toObject()["codemodel-v2"].toObject()["jsonFile"].toString();
    const QJsonObject codemodel = ReadJson(reply.filePath(codemodelFile));
    const QJsonArray entries = codemodel["configurations"].toArray().first().toObject()["targets"].toArray();

    std::map<std::string, std::string> nameOfId;
    std::vector<QJsonObject> details;
    for (const QJsonValue entry : entries) {
        const QJsonObject target = ReadJson(reply.filePath(entry.toObject()["jsonFile"].toString()));
        nameOfId[target["id"].toString().toStdString()] = target["name"].toString().toStdString();
        details.push_back(target);
    }
    std::vector<Target> targets;
    for (const QJsonObject& detail : details) {
        Target t;
        t.name = detail["name"].toString().toStdString();
        const QString type = detail["type"].toString();
        t.isLibrary = type.endsWith("_LIBRARY");
        for (const QJsonValue d : detail["dependencies"].toArray())
            t.links.insert(nameOfId[d.toObject()["id"].toString().toStdString()]);
        for (const QJsonValue s : detail["sources"].toArray()) {
            const QJsonObject source = s.toObject();
            const QString path = source["path"].toString();
            // Files the build makes (moc's, the precompiled headers' and the
            // one-unit builds' sources) lie in the build folder, which may
            // lie inside the source folder.
            const bool made = source["isGenerated"].toBool() || QDir::isAbsolutePath(path) ||
                              (!buildInSource.isEmpty() && path.startsWith(buildInSource));
            if (!made) t.files.push_back(path.toStdString());
        }
        targets.push_back(std::move(t));
    }
    return targets;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string StemOf(const std::string& path) {
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

// Where a library stands: its wing (a program's own libraries, or those
// every program shares) and its floor in that wing, the ground being 0.
struct Floor {
    std::string wing;
    int level = 0;
};
const std::string kSharedWing = "shared";

// Every library of the project and its floor. A new library gets its row
// here, which is where its place in the tree is decided.
std::map<std::string, Floor> ProjectFloors() {
    std::map<std::string, Floor> floors;
    const auto put = [&floors](const std::string& wing, int level, std::initializer_list<const char*> names) {
        for (const char* name : names) floors[name] = Floor{wing, level};
    };
    put(kSharedWing, 0, {"platform", "platform_audio", "platform_network"});
    put(kSharedWing, 1, {"common", "qv_icons"});
    put("monitor", 0, {"monitor_phonebook"});
    put("monitor", 1, {"monitor_calls", "monitor_core", "monitor_history", "monitor_mail", "monitor_contacts",
                       "monitor_dialing"});
    put("monitor", 2, {"monitor_devices", "monitor_paging", "monitor_settings_texts", "monitor_speech",
                       "monitor_alert_texts"});
    put("monitor", 3, {"monitor_mainwindow"});
    put("monitor", 4, {"monitor_history_window", "monitor_phonebook_window", "monitor_phonebook_forms",
                       "monitor_contacts_window", "monitor_dialing_window", "monitor_settings_dialog",
                       "monitor_alerts", "monitor_popup", "monitor_mail_seams"});
    put("monitor", 5, {"monitor_program"});
    put("reports", 0, {"reports_printengine"});
    put("reports", 1, {"reports_generator"});
    put("wizard", 0, {"wizard_lib"});
    return floors;
}

class SourceTree {
public:
    SourceTree(std::string sourceFolder, std::vector<Target> targets, std::map<std::string, Floor> floors)
        : source_(std::move(sourceFolder)), targets_(std::move(targets)), floors_(std::move(floors)) {
        for (const Target& t : targets_)
            for (const std::string& file : t.files) {
                ownersOf_[file].insert(t.name);
                inFolder_[FolderOf(file)].insert(&t);
            }
    }

    // Where one file includes a header of a library its target does not
    // link: "target: file -> header".
    std::vector<std::string> IncludesAboveTheirFloor() const {
        std::vector<std::string> faults;
        for (const Target& t : targets_)
            for (const std::string& file : FilesOf(t))
                for (const std::string& header : ProjectIncludes(file)) {
                    const std::set<std::string> libraries = LibrariesOf(header);
                    if (libraries.empty() || libraries.count(t.name)) continue;
                    bool linked = false;
                    for (const std::string& l : libraries) linked = linked || t.links.count(l);
                    if (!linked) faults.push_back(t.name + ": " + file + " -> " + header);
                }
        return faults;
    }

    // Where a library links one above its floor or in another program's
    // wing, or stands on no floor at all: "library -> linked". A link
    // written into the build passes the include check above, so the
    // floors themselves are checked here.
    std::vector<std::string> LinksAboveTheirFloor() const {
        std::vector<std::string> faults;
        for (const Target& t : targets_) {
            if (!t.isLibrary || IsTestSupport(t) || IsMade(t.name)) continue;
            const auto floor = floors_.find(t.name);
            if (floor == floors_.end()) {
                faults.push_back(t.name + " stands on no floor");
                continue;
            }
            for (const std::string& linked : t.links) {
                const auto below = floors_.find(linked);
                if (below == floors_.end()) continue;  // a program, a made target or test support
                const bool sameWing = below->second.wing == floor->second.wing;
                const bool shared = below->second.wing == kSharedWing;
                const bool sharedAbove = floor->second.wing == kSharedWing && !sameWing;
                if (sharedAbove || (!sameWing && !shared) ||
                    (sameWing && below->second.level > floor->second.level))
                    faults.push_back(t.name + " -> " + linked);
            }
        }
        return faults;
    }

    // Every circle of classes that include one another, a class being its
    // header with its sources, one per concern (fMain.h, fMain.cpp and
    // fMain_Views.cpp): "a, b, c" when a needs b, b needs c and c needs a
    // (or any other way round). A circle means neither can be read,
    // changed or tested without the other.
    std::vector<std::string> CirclesBetweenFiles() const {
        std::map<std::string, std::set<std::string>> needs;
        for (const Target& t : targets_) {
            if (!t.isLibrary) continue;
            for (const std::string& file : FilesOf(t))
                for (const std::string& header : ProjectIncludes(file))
                    if (ClassOf(header) != ClassOf(file)) needs[ClassOf(file)].insert(ClassOf(header));
        }
        return Circles(needs);
    }

private:
    // The strongly connected parts of more than one file (Tarjan's walk).
    static std::vector<std::string> Circles(const std::map<std::string, std::set<std::string>>& needs) {
        std::map<std::string, int> index, low;
        std::set<std::string> onStack;
        std::vector<std::string> stack, circles;
        int next = 0;
        std::function<void(const std::string&)> visit = [&](const std::string& file) {
            index[file] = low[file] = next++;
            stack.push_back(file);
            onStack.insert(file);
            const auto out = needs.find(file);
            if (out != needs.end())
                for (const std::string& needed : out->second) {
                    if (!index.count(needed)) {
                        visit(needed);
                        low[file] = std::min(low[file], low[needed]);
                    } else if (onStack.count(needed)) {
                        low[file] = std::min(low[file], index[needed]);
                    }
                }
            if (low[file] != index[file]) return;
            std::vector<std::string> part;
            std::string member;
            do {
                member = stack.back();
                stack.pop_back();
                onStack.erase(member);
                part.push_back(member);
            } while (member != file);
            if (part.size() < 2) return;
            std::string circle;
            for (auto it = part.rbegin(); it != part.rend(); ++it) circle += (circle.empty() ? "" : ", ") + *it;
            circles.push_back(circle);
        };
        for (const auto& [file, ignored] : needs)
            if (!index.count(file)) visit(file);
        return circles;
    }

    // A target's sources and the headers beside them of the same name.
    std::set<std::string> FilesOf(const Target& t) const {
        std::set<std::string> files(t.files.begin(), t.files.end());
        for (const std::string& file : t.files)
            if (QFile::exists(QString::fromStdString(source_ + "/" + StemOf(file) + ".h")))
                files.insert(StemOf(file) + ".h");
        return files;
    }

    // The class a file belongs to: the longest part of its name before an
    // underscore that names a header beside it ("CallID_EL_Receive.cpp"
    // belongs to CallID_EL, "CallID_Lost.cpp" to CallID); a file with no
    // such header is a class of its own.
    std::string ClassOf(const std::string& file) const {
        const std::string stem = StemOf(file);
        for (std::string name = stem;;) {
            if (QFile::exists(QString::fromStdString(source_ + "/" + name + ".h"))) return name;
            const auto underscore = name.rfind('_');
            if (underscore == std::string::npos || underscore <= FolderOf(name).size()) return stem;
            name.resize(underscore);
        }
    }

    // Libraries the tests build for themselves, whose floor is the tests'.
    static bool IsTestSupport(const Target& t) {
        if (t.name.size() > 8 && t.name.compare(t.name.size() - 8, 8, "_testing") == 0) return true;
        return std::all_of(t.files.begin(), t.files.end(), [](const std::string& file) {
            return file.rfind("tests/", 0) == 0 || file.rfind("tools/", 0) == 0;
        });
    }

    // Targets the build makes for itself (Qt's resources).
    static bool IsMade(const std::string& name) { return name.find("_resources_") != std::string::npos; }

    std::vector<std::string> ProjectIncludes(const std::string& file) const {
        static const QRegularExpression include(R"re(^\s*#\s*include\s+"([^"]+)")re",
                                                QRegularExpression::MultilineOption);
        QFile f(QString::fromStdString(source_ + "/" + file));
        if (!f.open(QIODevice::ReadOnly)) return {};
        std::vector<std::string> headers;
        auto matches = include.globalMatch(QString::fromUtf8(f.readAll()));
        while (matches.hasNext()) {
            const std::string header = matches.next().captured(1).toStdString();
            if (QFile::exists(QString::fromStdString(source_ + "/" + header))) headers.push_back(header);
        }
        return headers;
    }

    // The libraries a header belongs to: the one built from its source of
    // the same name, else (a header alone) the libraries of its folder. A
    // header among the tests (a fixture, which test programs may build in
    // as well as a benchmark's library) belongs to no library.
    std::set<std::string> LibrariesOf(const std::string& header) const {
        std::set<std::string> libraries;
        if (header.rfind("tests/", 0) == 0) return libraries;
        const auto source = ownersOf_.find(StemOf(header) + ".cpp");
        if (source != ownersOf_.end()) {
            for (const std::string& owner : source->second)
                if (IsLibrary(owner)) libraries.insert(owner);
            return libraries;
        }
        const auto folder = inFolder_.find(FolderOf(header));
        if (folder == inFolder_.end()) return libraries;
        for (const Target* t : folder->second)
            if (t->isLibrary) libraries.insert(t->name);
        return libraries;
    }

    bool IsLibrary(const std::string& name) const {
        for (const Target& t : targets_)
            if (t.name == name) return t.isLibrary;
        return false;
    }

    std::string source_;
    std::vector<Target> targets_;
    std::map<std::string, Floor> floors_;
    std::map<std::string, std::set<std::string>> ownersOf_;
    std::map<std::string, std::set<const Target*>> inFolder_;
};

class SourceTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<Target> targets = ReadTargets(QV_BUILD_DIR, QV_SOURCE_DIR);
        if (targets.empty()) {
            const std::string why = "the build folder holds no description of its targets: configure it again";
            if (std::getenv("QV_TEST_SCRIPT")) FAIL() << why;
            GTEST_SKIP() << why;
        }
        tree_ = std::make_unique<SourceTree>(QV_SOURCE_DIR, targets, ProjectFloors());
    }
    static std::string Listed(const std::vector<std::string>& faults) {
        std::string list;
        for (const std::string& fault : faults) list += "\n  " + fault;
        return list;
    }
    std::unique_ptr<SourceTree> tree_;
};

TEST_F(SourceTreeTest, EveryIncludeIsOfItsOwnLibraryOrOfOneItLinks) {
    const std::vector<std::string> faults = tree_->IncludesAboveTheirFloor();
    EXPECT_TRUE(faults.empty()) << "includes of libraries that are not linked:" << Listed(faults);
}

TEST_F(SourceTreeTest, NoFilesOfTheLibrariesNeedEachOther) {
    const std::vector<std::string> circles = tree_->CirclesBetweenFiles();
    EXPECT_TRUE(circles.empty()) << "files that include each other:" << Listed(circles);
}

TEST_F(SourceTreeTest, EveryLibraryLinksOnlyItsOwnFloorAndBelow) {
    const std::vector<std::string> faults = tree_->LinksAboveTheirFloor();
    EXPECT_TRUE(faults.empty()) << "libraries linking above their floor:" << Listed(faults);
}

// Small trees the test writes, each with the one fault it must find.
class PlantedTree : public ::testing::Test {
protected:
    void Plant(const std::string& path, const std::string& text) {
        const QString full = QString::fromStdString(folder_.path().toStdString() + "/" + path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(full).path()));
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.c_str());
    }
    SourceTree Tree(std::vector<Target> targets, std::map<std::string, Floor> floors) const {
        return SourceTree(folder_.path().toStdString(), std::move(targets), std::move(floors));
    }
    QTemporaryDir folder_;
};

// The printer's progress form includes the printer, and the printer's
// printing, kept in a file of its own, includes the form: a circle,
// though no header and its same-named source close it.
TEST_F(PlantedTree, ACircleClosedThroughAClasssSourceOfOneConcernIsFound) {
    Plant("print/TavelPrinter.h", "#pragma once\n");
    Plant("print/TavelPrinter.cpp", "#include \"print/TavelPrinter.h\"\n");
    Plant("print/TavelPrinter_Print.cpp",
          "#include \"print/TavelPrinter.h\"\n#include \"print/PrintProgressForm.h\"\n");
    Plant("print/PrintProgressForm.h", "#pragma once\n");
    Plant("print/PrintProgressForm.cpp",
          "#include \"print/PrintProgressForm.h\"\n#include \"print/TavelPrinter.h\"\n");
    const Target print{"print", true, {},
                       {"print/TavelPrinter.cpp", "print/TavelPrinter_Print.cpp", "print/PrintProgressForm.cpp"}};
    const std::vector<std::string> circles = Tree({print}, {{"print", Floor{"reports", 0}}}).CirclesBetweenFiles();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NE(circles[0].find("print/TavelPrinter"), std::string::npos) << circles[0];
    EXPECT_NE(circles[0].find("print/PrintProgressForm"), std::string::npos) << circles[0];
}

// The call list includes the main window's header, and its library was
// given the link to the main window so that the include passes: the
// floors still say the call list stands below the window.
TEST_F(PlantedTree, AnIncludeThatClimbsIsFoundEvenWithItsLinkWrittenIntoTheBuild) {
    Plant("calls/CallList.h", "#pragma once\n");
    Plant("calls/CallList.cpp", "#include \"calls/CallList.h\"\n#include \"window/Window.h\"\n");
    Plant("window/Window.h", "#pragma once\n");
    Plant("window/Window.cpp", "#include \"window/Window.h\"\n#include \"calls/CallList.h\"\n");
    const Target calls{"calls", true, {"window"}, {"calls/CallList.cpp"}};
    const Target window{"window", true, {"calls"}, {"window/Window.cpp"}};
    const SourceTree tree = Tree({calls, window}, {{"calls", Floor{"monitor", 1}}, {"window", Floor{"monitor", 3}}});
    EXPECT_TRUE(tree.IncludesAboveTheirFloor().empty());
    EXPECT_EQ(tree.LinksAboveTheirFloor(), std::vector<std::string>{"calls -> window"});
}

}  // namespace
