#pragma once
// A run-time error raised to the caller with the number, source and text
// the system's callers look at (string builder 7776/7777, registry
// 0x8004xxxx, type mismatch 13, subscript out of range 9, invalid
// argument 5).
#include <cstdint>
#include <stdexcept>
#include <string>

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(std::int64_t number, std::string source, std::string description);

    std::int64_t number() const { return number_; }
    const std::string& source() const { return source_; }
    const std::string& description() const { return description_; }

    // The system's general errors, with their usual texts.
    static RuntimeError InvalidArgument(const std::string& source);    // 5
    static RuntimeError SubscriptOutOfRange(const std::string& source); // 9
    static RuntimeError TypeMismatch(const std::string& source);        // 13

private:
    std::int64_t number_;
    std::string source_;
    std::string description_;
};
