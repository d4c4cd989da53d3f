#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(const char* soname) {
    // Never closed: the library's threads and exit handlers may run until
    // the process ends.
    handle_ = ::dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = ::dlerror();
        failure_ = why != nullptr ? why : soname;
    }
}

void* SharedLibrary::Symbol(const char* name) {
    void* found = handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
    if (found == nullptr) {
        ++missing_;
        if (handle_ != nullptr && failure_.empty()) failure_ = std::string(name) + " is missing from the library";
    }
    return found;
}

}  // namespace platform
