/*
 * Lists a folder's regular files and sub-folders by name, leaving out names that begin with a dot,
 * and sorts each list case-blind with NameBefore. VCardNames keeps only the files whose names end
 * in ".vcf" in any letter case. An entry whose type the listing already gives is taken as given.
 * Only links and entries of unknown type cost an lstat, plus a stat through a link.
 */
#include "monitor/phonebook/contacts/FolderListing.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace contacts::listing {
namespace {

// ASCII letters folded, whatever the locale says of other bytes.
unsigned char Lower(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

}  // namespace

bool EndsWithVcf(std::string_view name) {
    // A name needs at least one character before the four-character extension: ".vcf" (size 4)
    // fails, while "a.VCF" (size 5) passes.
    if (name.size() < 5) return false;
    const std::string_view ext = name.substr(name.size() - 4);
    return ext[0] == '.' && Lower(ext[1]) == 'v' && Lower(ext[2]) == 'c' && Lower(ext[3]) == 'f';
}

bool NameBefore(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (Lower(a[i]) != Lower(b[i])) return Lower(a[i]) < Lower(b[i]);
    // Names that are equal case-blind up to the shorter length put the shorter first, so "ab"
    // comes before "AbC".
    if (a.size() != b.size()) return a.size() < b.size();
    // Names of the same length that are equal case-blind, such as "Ab" and "ab", fall back to byte
    // order, so 'A' (65) sorts before 'a' (97) and two different names never compare equal.
    return a < b;
}

Entries ListFolder(const std::string& folder) {
    Entries out;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return out;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;
        // The listing says what most entries are; links and file systems
        // that do not say are looked at.
        if (entry->d_type == DT_REG) {
            out.files.push_back(name);
            continue;
        }
        if (entry->d_type == DT_DIR) {
            out.folders.push_back(name);
            continue;
        }
        if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        const bool link = S_ISLNK(st.st_mode);
        // A dangling link fails stat and is skipped. After the stat, st describes the target, so a
        // link to a regular file joins files, while the !link test drops a link to a folder.
        if (link && ::stat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode) && !link) out.folders.push_back(name);
        else if (S_ISREG(st.st_mode)) out.files.push_back(name);
    }
    ::closedir(dir);
    const auto before = [](const std::string& a, const std::string& b) { return NameBefore(a, b); };
    std::sort(out.files.begin(), out.files.end(), before);
    std::sort(out.folders.begin(), out.folders.end(), before);
    return out;
}

std::vector<std::string> VCardNames(const std::string& folder) {
    std::vector<std::string> names = ListFolder(folder).files;
    std::erase_if(names, [](const std::string& name) { return !EndsWithVcf(name); });
    return names;
}

}  // namespace contacts::listing
