#pragma once
// The MIME type the desktop's type database gives a file name extension.
#include <optional>
#include <string>

namespace platform {

// extension with its dot (".pdf"); nullopt when the database knows none.
std::optional<std::string> ContentTypeOfExtension(const std::string& extension);

}  // namespace platform
