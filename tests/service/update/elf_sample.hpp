// Small files that look like executables (or not) to the update's checks.
#pragma once

#include <elf.h>

#include <cstring>
#include <string>

namespace talvery::service::test {

// An ELF header of the given class and machine followed by a payload.
inline std::string elfFile(unsigned char classe, std::uint16_t maquina,
                           const std::string& payload = "build") {
    Elf64_Ehdr h{};
    std::memcpy(h.e_ident, ELFMAG, SELFMAG);
    h.e_ident[EI_CLASS] = classe;
    h.e_ident[EI_DATA] = ELFDATA2LSB;
    h.e_ident[EI_VERSION] = EV_CURRENT;
    h.e_type = ET_DYN;
    h.e_machine = maquina;
    h.e_version = EV_CURRENT;
    h.e_ehsize = sizeof h;
    return std::string(reinterpret_cast<const char*>(&h), sizeof h) + payload;
}

inline std::string thisMachineExecutable(const std::string& payload = "build") {
    return elfFile(ELFCLASS64, EM_X86_64, payload);
}

}  // namespace talvery::service::test
