// The supplies upload.
#include <string>

#include "sync/common/envio.hpp"
#include "sync/tills/documentos_pista.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_CAIXA_MOVIMENTO";

// An account of 0 is no account: read as null, it leaves the packet (an integer 0 would go as
// the text "0").
const std::string kSqlSuprimentos =
    "select f.IDT as cmo_cd_caixa, fu.IDT as cmo_cd_funcionario,"
    " s.dinheiro as cmo_vl_caixa_movimento, '000000' as cmo_ds_coo, 'C' as cmo_fl_tipo,"
    " s.cmo_ds_historico, s.controle as cmo_cd_id, s.cmo_cd_plano_conta,"
    " nullif(s.cmo_cd_conta, 0) as cmo_cd_conta"
    " from SUPRIMENTO s"
    " join FECHACAIXA f on f.DTMOV = s.dtmov and f.TURNO = s.turno and f.CODPDV = s.codpdv"
    "  and f.IDT > 0"
    " join FUNCIONARIOS fu on fu.MATR = s.operador"
    " where s.integracaoweb = 'N'";

}  // namespace

void EnviaSuprimento(service::Tdmp& dmp) {
    dmp.logRetorno("Envia Suprimento");
    EnviaPendentes(dmp, {.tabela = "suprimento",
                         .chave = {{"controle", "cmo_cd_id"}},
                         .selecao = kSqlSuprimentos,
                         .rotina = kRotina,
                         .funcao = kFuncao,
                         .pacote = PacoteDaLinha,
                         .marca = {"integracaoweb = 'S'"}});
}

}  // namespace talvery::sync
