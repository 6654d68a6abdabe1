// The main data module.
#include "service/dm_principal.hpp"

namespace talvery::service {

Tdmp::Tdmp(Paths paths, LocalClock clock, ProcessEnd processEnd)
    : paths_(std::move(paths)), log_(paths_, std::move(clock)), processEnd_(std::move(processEnd)) {}

}  // namespace talvery::service
