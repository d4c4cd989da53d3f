/*
 * Builds RuntimeError values: the description serves both as the std::runtime_error message
 * returned by what() and as the stored description, and the three factories fix the numbers and
 * texts of errors 5, 9 and 13.
 */
#include "common/RuntimeError.h"

#include <utility>

RuntimeError::RuntimeError(std::int64_t number, std::string source, std::string description)
    : std::runtime_error(description),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)) {}

RuntimeError RuntimeError::InvalidArgument(const std::string& source) {
    return RuntimeError(5, source, "Invalid procedure call or argument");
}

RuntimeError RuntimeError::SubscriptOutOfRange(const std::string& source) {
    return RuntimeError(9, source, "Subscript out of range");
}

RuntimeError RuntimeError::TypeMismatch(const std::string& source) {
    return RuntimeError(13, source, "Type mismatch");
}
