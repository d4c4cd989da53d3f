#pragma once
// A system library opened the first time one of its functions is wanted,
// not when the program starts: a run that never speaks, plays a sound,
// prints or opens the mail password never maps the library, nor the many
// it links in turn, and pays nothing for them at start. The functions
// keep the types their headers declare, so each call is checked as a
// direct call would be.
#include <string>

namespace platform {

class SharedLibrary {
public:
    // Opens the library by its run-time name ("libcups.so.2"); a missing
    // library leaves every function missing.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The function named, typed as its declaration; nullptr when it is
    // missing (Complete then says so).
    template <typename Function>
    Function* Find(const char* name) {
        return reinterpret_cast<Function*>(Symbol(name));
    }
    // The library was opened and every function asked of it was found.
    bool Complete() const { return handle_ != nullptr && missing_ == 0; }
    // Why not, for a message: the loader's own words.
    const std::string& Failure() const { return failure_; }

private:
    void* Symbol(const char* name);

    void* handle_ = nullptr;
    int missing_ = 0;
    std::string failure_;
};

namespace library_detail {
template <typename Functions>
const Functions& OpenedOnce() {
    static const Functions functions;
    return functions;
}
}  // namespace library_detail

// The functions of one library, gathered in a struct whose first member
// `library` opens it and whose other members are QV_LIBRARY_FUNCTION's:
// opened the first time they are asked for (by any thread), then kept;
// nullptr when the library or one of its functions is missing.
template <typename Functions>
const Functions* LibraryFunctions() {
    const Functions& functions = library_detail::OpenedOnce<Functions>();
    return functions.library.Complete() ? &functions : nullptr;
}

// Why LibraryFunctions gave nullptr, in the loader's words.
template <typename Functions>
std::string LibraryFailure() {
    return library_detail::OpenedOnce<Functions>().library.Failure();
}

}  // namespace platform

// A member holding the library's function of that name, as its header
// declares it: QV_LIBRARY_FUNCTION(library, cupsGetNamedDest);
#define QV_LIBRARY_FUNCTION(library, name) decltype(&::name) name = (library).Find<decltype(::name)>(#name)
