// The forecourt expenses upload and the marking of an expense as sent.
#include <string>

#include "framework/persistence/query.hpp"
#include "platform/database/result.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/nomeado.hpp"
#include "sync/tills/documentos_pista.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_CAIXA_MOVIMENTO";

// A cashback redemption ("Resgate" naming a sale) goes as type "B", tied to the sale's cloud
// identifier; it waits while that sale is not in the cloud, unless the sale was cancelled,
// which the cloud will never receive. The cloud takes a coupon of at most 6 characters.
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
    "  and f.IDT is not null"
    " join FUNCIONARIOS fu on fu.MATR = d.matricula"
    " join PDV v on v.CODPDV = f.CODPDV"
    " left join PEDIDO p on p.CODI = d.pedido and p.SITU is null"
    " where d.integracaoweb = 'N' and " +
    SemEsperaNomeado(kVendaNomeada, "nomeado.CODI = d.pedido and nomeado.SITU is null");

const std::string kSqlConfirma = "update DESPESA_PISTA set INTEGRACAOWEB = 'S' where CONTROLE = $1";

// The coupon and the type the packet carries, as the selection computed them from the row; the
// sale the redemption names is the row's own `pedido`, read with it.
const ColunaEnviada kCalculadas[] = {
    {"case when length(cupom) > 6 then '0' else cupom end", "cmo_ds_coo"},
    {"case when left(historico, 7) = 'Resgate' and coalesce(pedido, '') <> '' then 'B'"
     " else 'D' end",
     "cmo_fl_tipo"},
};

}  // namespace

void EnviaDespesas(service::Tdmp& dmp) {
    dmp.logRetorno("Envia Despesas");
    const db::Result despesas = dmp.Conect.exec(kSqlDespesas);
    EnviaLinhasLidas(dmp, kRotina, kFuncao,
                     LinhasLidas(dmp, despesas, "despesa_pista", kCalculadas,
                                 "integracaoweb = 'N'"),
                     kSqlConfirma, "cmo_cd_id");
}

}  // namespace talvery::sync
