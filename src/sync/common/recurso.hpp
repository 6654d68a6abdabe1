// The REST read of one cloud record by a path segment: the body of a 2xx reply, the empty text
// for any other.
#pragma once

#include <string>
#include <string_view>

#include "service/dm_principal.hpp"

namespace talvery::sync {

// GET `recurso` with its "{segmento}" filled by `valor` (percent-encoded) through the main data
// module's EnviarPacote, not logged. A reply outside 2xx has already gone to the client's error
// event; its body is not taken. Transport errors propagate.
std::string CorpoDoRecurso(service::Tdmp& dmp, std::string_view recurso, std::string_view segmento,
                           int valor);

}  // namespace talvery::sync
