// The main data module.
#include "service/dm_principal.hpp"

#include <filesystem>
#include <system_error>

namespace talvery::service {

Tdmp::Tdmp(Paths paths, LocalClock clock, ProcessEnd processEnd)
    : paths_(std::move(paths)), log_(paths_, std::move(clock)), processEnd_(std::move(processEnd)) {}

namespace {

constexpr int kRestartExitCode = 0;

std::string ownExecutableName() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.filename().string();
}

}  // namespace

void Tdmp::ApagaProcessos(std::string_view NomeProcesso) {
    Conect.close();
    const std::string own = ownExecutableName();
    const std::string name = NomeProcesso.empty() ? own : std::string(NomeProcesso);
    logRetorno("Reinicia Processo:" + name);
    if (name == own) processEnd_.now(kRestartExitCode);
}

}  // namespace talvery::service
