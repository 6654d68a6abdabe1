// The REST read of one cloud record.
#include "sync/common/recurso.hpp"

#include "framework/cloud/envelope.hpp"
#include "service/integration/envio_pacote.hpp"

namespace talvery::sync {

std::string CorpoDoRecurso(service::Tdmp& dmp, std::string_view recurso, std::string_view segmento,
                           int valor) {
    std::string corpo;
    // Both handlers capture this function's locals by reference, so they must run before it
    // returns.
    service::TwsTalvery::EnviarPacote(
        dmp,
        [&](http::Request& req) {
            req.method = http::Method::Get;
            req.resource = std::string(recurso);
            req.addParam(http::ParamKind::UrlSegment, std::string(segmento), std::to_string(valor));
        },
        [&](const http::Response& resp) {
            // For any other status the text stays empty, so a caller cannot tell a failed read
            // from a 2xx reply with no body.
            if (cloud::isSuccessStatus(resp.status)) corpo = resp.content;
        });
    return corpo;
}

}  // namespace talvery::sync
