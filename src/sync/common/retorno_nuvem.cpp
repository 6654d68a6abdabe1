// The reply of a download, read from its text when the client's reading is not at hand.
#include "sync/common/retorno_nuvem.hpp"

#include "core/error.hpp"
#include "framework/cloud/envelope.hpp"

namespace talvery::sync {

RetornoNuvem::RetornoNuvem(std::string texto)
    : texto(std::move(texto)), valor(json::tryParse(this->texto)) {}

const json::Value& RetornoNuvem::objeto() const {
    if (!valor) throw Error(std::string(cloud::kMsgPacoteInvalido));
    return *valor;
}

}  // namespace talvery::sync
