// The cloud's routines the stand-in serves by default, installed from one explicit list.
#pragma once

#include "standin/cloud_standin.hpp"

namespace talvery::standin {

// The access token every exchange of the stand-in hands out, followed by a counter.
inline constexpr std::string_view kTokenPrefix = "standin-token-";
// Validity the stand-in grants to its access tokens, in seconds.
inline constexpr int kTokenExpiresInSeconds = 3600;
// The newest build of the service the stand-in publishes (the one in this tree).
inline constexpr std::string_view kVersaoPublicada = "26.04.6.4";
// The reference under which the list of program versions names this service.
inline constexpr std::string_view kReferenciaPublicada = "VintoraWebService";

// The path of the stand-in's public-IP echo page.
inline constexpr std::string_view kRecursoEcoIp = "ip";

// Adds every routine below to `standin`; a routine is one line in routines.cpp.
void installCloudRoutines(CloudStandin& standin);

}  // namespace talvery::standin
