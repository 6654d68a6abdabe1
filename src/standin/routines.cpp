// The cloud's routines the stand-in serves by default. Add a routine as one line in the list.
#include "standin/routines.hpp"

#include <atomic>
#include <memory>
#include <string>

namespace talvery::standin {

namespace {

Handler accessTokenExchange() {
    auto issued = std::make_shared<std::atomic<int>>(0);
    return [issued](const ReceivedRequest&) {
        const int n = ++*issued;
        return Reply::json("{\"access_token\":\"" + std::string(kTokenPrefix) + std::to_string(n) +
                           "\",\"expires_in\":" + std::to_string(kTokenExpiresInSeconds) + "}");
    };
}

}  // namespace

void installCloudRoutines(CloudStandin& standin) {
    standin.route("POST", "access_token", accessTokenExchange());
}

}  // namespace talvery::standin
