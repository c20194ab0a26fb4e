// The program's own terminate handler. The C++ library's default one prints the type of an exception that
// escaped, which brings in its demangler (46 KB of the program); no exception is meant to escape here, and this
// one ends the process as that one does after its message. Defined under the library's name for it, so the
// library's own definition is never linked.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
} // namespace __gnu_cxx
