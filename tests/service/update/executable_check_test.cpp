// The checks a downloaded build passes before it is installed: digest and ELF header.
#include "service/update/executable_check.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "elf_sample.hpp"
#include "service/service_fixture.hpp"

namespace talvery::service {
namespace {

using test::TempRoot;
using test::writeFile;

struct ElfCase {
    const char* nome;
    std::string conteudo;
    bool aceito;
};

class ExecutableCheck : public ::testing::TestWithParam<ElfCase> {};

TEST_P(ExecutableCheck, OnlyA64BitExecutableForThisMachinePasses) {
    TempRoot root;
    const auto file = root.path() / "VintoraWebService.exe";
    writeFile(file, GetParam().conteudo);
    EXPECT_EQ(executavelDestaMaquina(file), GetParam().aceito);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ExecutableCheck,
    ::testing::Values(ElfCase{"x86_64", test::thisMachineExecutable(), true},
                      ElfCase{"class32", test::elfFile(ELFCLASS32, EM_X86_64), false},
                      ElfCase{"arm64", test::elfFile(ELFCLASS64, EM_AARCH64), false},
                      ElfCase{"html", "<html><body>404 Not Found</body></html>", false},
                      ElfCase{"windows", "MZ\x90\x00 this program cannot be run", false},
                      ElfCase{"empty", "", false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(ExecutableCheck, MissingFileIsNoExecutable) {
    EXPECT_FALSE(executavelDestaMaquina("/nonexistent/VintoraWebService.exe"));
}

TEST(FileDigest, IsTheSha256InLowerCaseHex) {
    TempRoot root;
    writeFile(root.path() / "abc", "abc");
    EXPECT_EQ(digestArquivo(root.path() / "abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(digestArquivo(root.path() / "missing"), std::nullopt);
}

}  // namespace
}  // namespace talvery::service
