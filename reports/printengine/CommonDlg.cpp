/*
 * Adapts the classic save-dialog call to the platform file dialog. The NUL-separated filter string
 * is split into label and pattern pairs, and the request is filled from the arguments. The chosen
 * name comes back through fileName with the default extension applied.
 */
#include "reports/printengine/CommonDlg.h"

#include "platform/FileDialogs.h"

namespace CommonDlg {

namespace {

// "Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0\0" as (label, pattern)
// pairs.
std::vector<std::pair<std::string, std::string>> Filters(const std::string& filter) {
    // The filter must be built with its length for the NULs to be part of it; for example,
    // "A\0*.a\0\0" splits into the parts "A" and "*.a".
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < filter.size()) {
        const std::size_t nul = filter.find('\0', start);
        const std::string part = filter.substr(start, nul == std::string::npos ? std::string::npos : nul - start);
        // An empty piece, such as the one the closing double NUL leaves, ends the list.
        if (part.empty()) break;
        parts.push_back(part);
        if (nul == std::string::npos) break;
        start = nul + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    // A last label without a pattern is dropped, so the parts A, *.a and B give one pair.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

}  // namespace

bool ShowSaveDialog(QWidget* owner, const std::string& title, const std::string& filter,
                    const std::string& initialFolder, const std::string& defaultExtension,
                    std::int32_t /*flags: a read-only box is never shown here*/, std::string& fileName) {
    platform::SaveDialogRequest request;
    request.owner = owner;
    request.title = title;
    request.filters = Filters(filter);
    request.initialFolder = initialFolder;
    // The incoming fileName is the name the dialog proposes.
    request.fileName = fileName;
    request.defaultExtension = defaultExtension;
    const std::optional<std::string> chosen = platform::fileDialogs().AskSaveFileName(request);
    // After Cancel, fileName is cleared; a chosen name goes through WithDefaultExtension.
    fileName = chosen ? platform::WithDefaultExtension(*chosen, defaultExtension) : std::string();
    // An empty chosen name also counts as not confirmed.
    return chosen.has_value() && !chosen->empty();
}

}  // namespace CommonDlg
