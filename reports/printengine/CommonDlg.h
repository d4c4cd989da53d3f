#pragma once
// The save-file dialog as the engine asks for it: a title, a filter list in
// the classic form (label NUL pattern NUL ... NUL NUL), an initial folder,
// a default extension and the dialog flags.
#include <cstdint>
#include <string>

class QWidget;

namespace CommonDlg {

inline constexpr std::int32_t kHideReadOnly = 4;

// fileName holds the name the dialog proposes (as the classic dialog's
// buffer does; empty for none). True when the user confirmed a name, which
// goes into fileName (with the default extension added to a name given
// without one); false after Cancel, with fileName empty.
bool ShowSaveDialog(QWidget* owner, const std::string& title, const std::string& filter,
                    const std::string& initialFolder, const std::string& defaultExtension,
                    std::int32_t flags, std::string& fileName);

}  // namespace CommonDlg
