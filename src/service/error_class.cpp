// Demangling of the dynamic type name of an exception.
#include "service/error_class.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace talvery::service {

std::string NomeClasseErro(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // Template arguments may hold "::" too; only the part before them is the qualified name.
    const auto end = name.find('<');
    const auto separator = name.rfind("::", end);
    if (separator != std::string::npos) name.erase(0, separator + 2);
    return name;
}

}  // namespace talvery::service
