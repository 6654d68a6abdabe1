// The supplier download.
#include "sync/products/consulta_fornecedor.hpp"

#include <memory>
#include <string>
#include <string_view>

#include "model/products/fornecedor_dao.hpp"
#include "service/integration/envio_pacote.hpp"
#include "sync/common/baixa_registro.hpp"

namespace talvery::sync {

namespace {

using model::TFornecedor;
using model::TFornecedorDao;

constexpr std::string_view kTabela = "fornecedor";
constexpr std::string_view kRotina = "FORNECEDOR";
constexpr std::string_view kFuncao = "CONSULTAR";
constexpr std::string_view kCampo = "FOR_CD_FORNECEDOR";
constexpr std::string_view kLogRetorno = "Fornecedor - Retorno: ";

std::string buscar(service::Tdmp& dmp, int id) {
    std::string retorno = BuscaPorId(dmp, kRotina, kFuncao, kCampo, id);
    // Only the log line goes through MascararPacote. The caller gets the reply as it came, since
    // the supplier record is loaded from that text.
    dmp.logRetorno(std::string(kLogRetorno) + service::TwsTalvery::MascararPacote(retorno));
    return retorno;
}

}  // namespace

DownloadStep consulta_fornecedor(service::Tdmp& dmp) {
    return [&dmp](int id, Tmd5 Tipo) {
        // Filled anew on each call, so nothing of one supplier carries over to the next. The
        // callbacks keep no state beyond `dmp`.
        Baixa<TFornecedor> baixa;
        baixa.tabela = kTabela;
        baixa.chave = &TFornecedor::for_cd_fornecedor;
        baixa.buscar = [&dmp](int fornecedor) { return buscar(dmp, fornecedor); };
        // A supplier already stored under the key is replaced, not duplicated.
        baixa.preparar = [](TFornecedor& fornecedor, const RetornoNuvem&, Tmd5 operacao) {
            // This has to come before the record is written, so that the insert finds the key
            // free. An update skips it, because there the stored row is the one to be changed and
            // must still be there.
            if (operacao == Tmd5::_INSERT) TFornecedorDao::excluir(fornecedor);
        };
        return BaixaRegistro<TFornecedor, TFornecedorDao>(dmp, id, Tipo, baixa);
    };
}

}  // namespace talvery::sync
