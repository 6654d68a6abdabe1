// The card queries of the uploads.
#include "model/prices/cartao_dao.hpp"

#include <string>

#include "model/tills/caixa_dao.hpp"

namespace talvery::model {

namespace {

constexpr std::string_view kSqlDaVenda =
    "select TCartao.* from  TCartao where TCartao.ven_ds_referencia = $1";

}  // namespace

std::string TCartaoDao::sqlAvulsos() {
    // A receipt goes up with its till's cloud identifier: it waits while its till waits for the
    // registration, or it would be accepted without its till and the link lost for good.
    return "select TCartao.* from  TCartao where car_bl_lancamento_avulso = true   and coalesce( "
           "TCartao.car_fl_enviado, 'N' ) = 'N' and not " +
           TCaixaDao::sqlCaixaNaoRegistrado("CARTES.movto", "CARTES.turno", "CARTES.pdv");
}

TCartaoDao::List TCartaoDao::ConsultaCartoes(std::string_view pVenDsReferencia) {
    return readList(kSqlDaVenda, {std::string(pVenDsReferencia)});
}

persistence::Query TCartaoDao::linhasDaVenda(std::string_view pVenDsReferencia) {
    return persistence::GenericDaoEngine::executaSqlRegistrado(kSqlDaVenda,
                                                               {std::string(pVenDsReferencia)});
}

TCartaoDao::List TCartaoDao::ConsultaCartoesPorVale(std::string_view pVenDsReferencia) {
    return readList(
        "select TCartao.* from  TCartao where TCartao.car_cd_numero_vale = $1 and "
        "TCartao.car_fl_tipo_inclusao = 'V'",
        {std::string(pVenDsReferencia)});
}

TCartaoDao::List TCartaoDao::ConsultaCartoesPorPrePago(std::string_view pVenDsReferencia) {
    return readList(
        "select TCartao.* from  TCartao where TCartao.car_cd_prepago = $1 and "
        "TCartao.car_fl_tipo_inclusao = 'E'",
        {std::string(pVenDsReferencia)});
}

TCartaoDao::List TCartaoDao::ConsultaCartoesPorServico(std::string_view pCmoCdControle) {
    return readList("select * from CARTES where car_cd_servico = $1",
                    {std::string(pCmoCdControle)});
}

// CARTES has a column car_cd_administradora of its own: selecting TCartao.* beside the joined
// identifier would give two columns of that name, and the reader takes the first. So the card's
// columns are named one by one, all but that one.
TCartaoDao::List TCartaoDao::ConsultaCartoesPorTrocaValores(std::string_view pDsReferencia) {
    return readList(
        "select TCartao.car_cd_referencia, TCartao.car_ds_autorizacao, TCartao.car_dt_bom_para, "
        "TCartao.car_vl_cartao, TCartao.adm_ds_referencia, TCartao.ven_ds_referencia, "
        "TCartao.car_fl_enviado, TCartao.car_fl_tipo_transacao, TCartao.car_cd_numero_vale, "
        "TCartao.car_cd_prepago, TCartao.car_fl_tipo_inclusao, TCartao.car_dt_movimento, "
        "TCartao.car_ds_nsu, TCartao.car_ds_doc_troca_valores, TCartao.car_ds_matricula, "
        "TCartao.car_cd_servico, TCartao.cli_ds_referencia, TCartao.car_ds_turno, "
        "TCartao.car_ds_pdv_referencia, "
        "TAdministradora.adm_cd_administradora as car_cd_administradora from  TCartao left join "
        "TAdministradora on TAdministradora.adm_ds_referencia = TCartao.adm_ds_referencia where "
        "TCartao.car_ds_doc_troca_valores = $1",
        {std::string(pDsReferencia)});
}

}  // namespace talvery::model
