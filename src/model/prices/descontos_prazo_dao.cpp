// The local codes of a term's special prices, from the cloud's identifiers and references.
#include "model/prices/descontos_prazo_dao.hpp"

#include "core/text.hpp"
#include "core/utf8.hpp"
#include "model/customers/cliente_bean.hpp"
#include "model/products/produto.hpp"
#include "model/products/produto_grupo.hpp"
#include "service/empresa/empresa_dao.hpp"

namespace talvery::model::descontos {

namespace {
constexpr std::string_view kSemProduto = "00000";
constexpr std::string_view kSemGrupo = "000";
constexpr std::string_view kClienteZero = "0";
// The cloud's customer references have six characters; the five-character local code drops
// the first.
constexpr std::size_t kPrimeiroCaractereDoCodigo = 1;
constexpr std::size_t kCaracteresDoCodigoCurto = 5;
constexpr std::int32_t kLarguraCodigoLongo = 6;
}  // namespace

std::int32_t unidadeNegocioDoSite() {
    return service::TEmpresaDao::Read("")->unn_cd_unidade_negocio;
}

std::string codigoProduto(std::int32_t idProduto) {
    if (idProduto <= 0) return std::string(kSemProduto);
    return persistence::TGenericDAO<TProduto>::Read(idProduto)->pro_ds_referencia;
}

std::string codigoGrupo(std::int32_t idGrupo) {
    if (idGrupo <= 0) return std::string(kSemGrupo);
    return persistence::TGenericDAO<TProdutoGrupo>::Read(idGrupo)->pgr_ds_referencia;
}

std::string codigoClienteZero() { return FormataCodigoCliente(kClienteZero); }

std::string codigoClienteDaReferencia(std::string_view referencia) {
    if (TamanhoCodigoCliente == kLarguraCodigoLongo) {
        // Padding a reference of blanks would give the code of no particular customer.
        const std::string_view aparado = text::trim(referencia);
        return aparado.empty() ? std::string() : FormataCodigoCliente(aparado);
    }
    return utf8::characterSubstr(referencia, kPrimeiroCaractereDoCodigo, kCaracteresDoCodigoCurto);
}

}  // namespace talvery::model::descontos
