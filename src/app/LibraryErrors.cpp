// The C++ library's own throw helpers, defined here under its names so that its definitions are never linked.
// Those build each exception around a string of the library's older kind, which brings in that whole string, its
// exception classes, the system-error category and what they use (about 90 KB of the program). Nothing in the
// programs catches by type: every handler catches all, so an exception that says what went wrong in a fixed text is
// all a fault needs.
#include <exception>
#include <new>

namespace {

class LibraryError final : public std::exception {
public:
    explicit LibraryError(const char* text) noexcept : text_(text) {}
    const char* what() const noexcept override { return text_; }

private:
    const char* text_;
};

} // namespace

namespace std {

void __throw_bad_alloc() {
    throw std::bad_alloc();
}
void __throw_bad_array_new_length() {
    throw std::bad_array_new_length();
}
void __throw_bad_exception() {
    throw std::bad_exception();
}
void __throw_bad_cast() {
    throw LibraryError("bad cast");
}
void __throw_bad_typeid() {
    throw LibraryError("bad typeid");
}
void __throw_bad_function_call() {
    throw LibraryError("bad function call");
}
void __throw_system_error(int) {
    throw LibraryError("system error");
}
void __throw_logic_error(const char* text) {
    throw LibraryError(text);
}
void __throw_domain_error(const char* text) {
    throw LibraryError(text);
}
void __throw_invalid_argument(const char* text) {
    throw LibraryError(text);
}
void __throw_length_error(const char* text) {
    throw LibraryError(text);
}
void __throw_out_of_range(const char* text) {
    throw LibraryError(text);
}
void __throw_out_of_range_fmt(const char* format, ...) {
    throw LibraryError(format);
}
void __throw_runtime_error(const char* text) {
    throw LibraryError(text);
}
void __throw_range_error(const char* text) {
    throw LibraryError(text);
}
void __throw_overflow_error(const char* text) {
    throw LibraryError(text);
}
void __throw_underflow_error(const char* text) {
    throw LibraryError(text);
}

} // namespace std
