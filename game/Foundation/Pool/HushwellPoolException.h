#pragma once
// Raised by the pool to the calling operation after it has logged the reason.
#include <exception>
#include <stdexcept>
#include <string>

namespace Hushwell {

class HushwellPoolException : public std::runtime_error {
public:
    HushwellPoolException() : std::runtime_error("Object pool error") {}
    explicit HushwellPoolException(const std::string& message) : std::runtime_error(message) {}
    HushwellPoolException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), inner_(std::move(inner)) {}
    const std::exception_ptr& InnerException() const { return inner_; }

private:
    std::exception_ptr inner_;
};

}  // namespace Hushwell
