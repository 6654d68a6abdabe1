// The forecourt expenses upload.
#include <string>

#include "sync/common/envio.hpp"
#include "sync/common/nomeado.hpp"
#include "sync/tills/documentos_pista.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_CAIXA_MOVIMENTO";

// A cashback redemption ("Resgate" naming a sale) goes as type "B", tied to the sale's cloud
// identifier; it waits while that sale is not in the cloud (the upload's `nomeia`), unless the
// sale was cancelled, which the cloud will never receive. The cloud takes a coupon of at most 6
// characters.
const std::string kSqlDespesas =
    "select f.IDT as cmo_cd_caixa, fu.IDT as cmo_cd_funcionario,"
    " d.valor as cmo_vl_caixa_movimento,"
    " case when length(d.cupom) > 6 then '0' else d.cupom end as cmo_ds_coo,"
    " case when left(d.historico, 7) = 'Resgate' and coalesce(d.pedido, '') <> ''"
    "  then 'B' else 'D' end as cmo_fl_tipo,"
    " d.historico as cmo_ds_historico, d.cmo_cd_plano_conta, d.controle as cmo_cd_id,"
    " p.VEN_CD_VENDA as ven_cd_venda, d.cmo_bl_cashback, v.pdv_cd_conta as cmo_cd_conta,"
    " d.adt_cd_fornecedor"
    " from DESPESA_PISTA d"
    " join FECHACAIXA f on f.DTMOV = d.dtmov and f.TURNO = d.turno and f.CODPDV = d.pdv"
    "  and f.IDT > 0"
    " join FUNCIONARIOS fu on fu.MATR = d.matricula"
    " join PDV v on v.CODPDV = f.CODPDV"
    " left join PEDIDO p on p.CODI = d.pedido and p.SITU is null"
    " where d.integracaoweb = 'N'";

// The sale a redemption names is the row's own `pedido`, which the packet does not carry.
constexpr std::string_view kVendaDaDespesa =
    "nomeado.CODI = (select d.pedido from DESPESA_PISTA d where d.controle = q.cmo_cd_id)"
    " and nomeado.SITU is null";

}  // namespace

void EnviaDespesas(service::Tdmp& dmp) {
    dmp.logRetorno("Envia Despesas");
    EnviaPendentes(dmp, {.tabela = "despesa_pista",
                         .chave = {{"controle", "cmo_cd_id"}},
                         .selecao = kSqlDespesas,
                         .nomeia = {{&kVendaNomeada, std::string(kVendaDaDespesa)}},
                         .rotina = kRotina,
                         .funcao = kFuncao,
                         .pacote = PacoteDaLinha,
                         .marca = {"integracaoweb = 'S'"}});
}

}  // namespace talvery::sync
