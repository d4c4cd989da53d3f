// The floors of the source tree stay honest: a file includes only headers
// of its own library or of a library its library links, and no two files
// (a header with its source) need each other, however many files lie
// between them. The build's own
// description of its targets (CMake's file API reply in the build folder)
// says which files each library and program is built from and what each
// links; the includes are read from the files.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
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
std::vector<Target> ReadTargets(const QString& buildFolder) {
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
            const QString path = s.toObject()["path"].toString();
            // Files the build makes (moc's) lie in the build folder.
            if (!QDir::isAbsolutePath(path)) t.files.push_back(path.toStdString());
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

class SourceTree {
public:
    SourceTree(std::string sourceFolder, std::vector<Target> targets)
        : source_(std::move(sourceFolder)), targets_(std::move(targets)) {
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

    // Every circle of files that include one another, the header and the
    // source of one name counting as one file: "a, b, c" when a needs b,
    // b needs c and c needs a (or any other way round). A circle
    // means neither can be read, changed or tested without the other.
    std::vector<std::string> CirclesBetweenFiles() const {
        std::map<std::string, std::set<std::string>> needs;
        for (const Target& t : targets_) {
            if (!t.isLibrary) continue;
            for (const std::string& file : FilesOf(t))
                for (const std::string& header : ProjectIncludes(file))
                    if (StemOf(header) != StemOf(file)) needs[StemOf(file)].insert(StemOf(header));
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
    // header alone among the tests (a fixture) belongs to no library.
    std::set<std::string> LibrariesOf(const std::string& header) const {
        std::set<std::string> libraries;
        const auto source = ownersOf_.find(StemOf(header) + ".cpp");
        if (source != ownersOf_.end()) {
            for (const std::string& owner : source->second)
                if (IsLibrary(owner)) libraries.insert(owner);
            return libraries;
        }
        const auto folder = inFolder_.find(FolderOf(header));
        if (folder == inFolder_.end() || header.rfind("tests/", 0) == 0) return libraries;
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
    std::map<std::string, std::set<std::string>> ownersOf_;
    std::map<std::string, std::set<const Target*>> inFolder_;
};

class SourceTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<Target> targets = ReadTargets(QV_BUILD_DIR);
        if (targets.empty()) {
            const std::string why = "the build folder holds no description of its targets: configure it again";
            if (std::getenv("QV_TEST_SCRIPT")) FAIL() << why;
            GTEST_SKIP() << why;
        }
        tree_ = std::make_unique<SourceTree>(QV_SOURCE_DIR, targets);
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

}  // namespace
