#pragma once
// One hook of a window (the main window's, the phonebook window's), filled
// by the one part that owns it. A hook filled a second time is a fault of
// the program's wiring: it is refused where it happens, so what a hook does
// never depends on the order in which the parts were installed, and a test
// that installs a part gets the hook the program runs.
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace mainwindow {

template <class Signature>
class Seam;

template <class R, class... Args>
class Seam<R(Args...)> {
public:
    explicit Seam(const char* name) : name_(name) {}
    Seam(const Seam&) = default;
    Seam(Seam&&) noexcept = default;
    ~Seam() = default;
    // A whole set of seams goes only into a set not filled yet.
    Seam& operator=(const Seam& other) {
        if (this != &other) Fill(other.function_);
        return *this;
    }
    Seam& operator=(Seam&& other) {
        if (this != &other) Fill(std::move(other.function_));
        return *this;
    }

    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Seam> &&
                 std::is_constructible_v<std::function<R(Args...)>, F>)
    Seam& operator=(F&& function) {
        Fill(std::function<R(Args...)>(std::forward<F>(function)));
        return *this;
    }

    explicit operator bool() const { return static_cast<bool>(function_); }
    R operator()(Args... args) const { return function_(std::forward<Args>(args)...); }
    const std::function<R(Args...)>& Function() const { return function_; }

private:
    void Fill(std::function<R(Args...)> function) {
        if (function_)
            throw std::logic_error(std::string("the hook ") + name_ + " is filled twice");
        function_ = std::move(function);
    }

    const char* name_;
    std::function<R(Args...)> function_;
};

}  // namespace mainwindow
