/*
 * Builds the text of a null-reference error from a mangled type name.
 */
#include "platform/core/handle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace fb {

std::string null_reference_message(const char* type_name) {
    int status = 0;
    // The demangler allocates its result with malloc, so std::free must release it, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type_name, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type_name;
    if (name.rfind("fb::", 0) == 0) name = name.substr(4);
    return "null reference: the " + name + " is not set or has been destroyed";
}

}  // namespace fb
