#pragma once

#include <QString>
#include <optional>
#include <stdexcept>
#include <utility>

namespace veltro {

// A malformed day text, clock text or stored document. Thrown by the readers and caught at the
// boundary that turns it into a Result (loading a document, parsing user input).
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

// The outcome of a fallible operation: a value, or an error (by default a text, Korean when it is
// shown to the teacher).
template <class T, class E = QString> class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {} // NOLINT: implicit on purpose, `return value;` reads best
    static Result failure(E error) { return Result(std::move(error), 0); }

    [[nodiscard]] bool ok() const noexcept { return m_value.has_value(); }
    explicit operator bool() const noexcept { return ok(); }
    [[nodiscard]] const T& value() const& { return *m_value; }
    [[nodiscard]] T& value() & { return *m_value; }
    [[nodiscard]] T&& value() && { return std::move(*m_value); }
    [[nodiscard]] const T* operator->() const { return &*m_value; }
    [[nodiscard]] const T& operator*() const& { return *m_value; }
    [[nodiscard]] const E& error() const noexcept { return m_error; }

private:
    Result(E error, int) : m_error(std::move(error)) {}
    std::optional<T> m_value;
    E m_error;
};

// A fallible operation with no value.
template <class E> class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    static Result failure(E error) {
        Result r;
        r.m_error = std::move(error);
        r.m_failed = true;
        return r;
    }
    [[nodiscard]] bool ok() const noexcept { return !m_failed; }
    explicit operator bool() const noexcept { return ok(); }
    [[nodiscard]] const E& error() const noexcept { return m_error; }

private:
    E m_error{};
    bool m_failed = false;
};

} // namespace veltro
