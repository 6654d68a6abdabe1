// The till movements upload, each movement with its cards and bank transfers.
#include <string>

#include "model/prices/administradora_dao.hpp"
#include "model/prices/cartao_dao.hpp"
#include "model/tills/transferencia_bancaria_dao.hpp"
#include "sync/common/envio.hpp"
#include "sync/tills/consulta_banco.hpp"
#include "sync/tills/documentos_pista.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_CAIXA_MOVIMENTO";

// The employee and terminal a movement refers to are optional (left joins): without one the
// key is null and leaves the packet.
const std::string kSqlMovimentos =
    "select f.IDT as cmo_cd_caixa, fu.IDT as cmo_cd_funcionario,"
    " m.cmo_vl_valor as cmo_vl_caixa_movimento, '000000' as cmo_ds_coo, m.cmo_fl_tipo,"
    " m.cmo_ds_historico, m.cmo_cd_plano_conta, m.cmo_cd_controle as cmo_cd_id,"
    " m.cmo_bl_fundo_caixa, fr.IDT as cmo_cd_funcionario_referencia,"
    " pr.IDT as cmo_cd_pdv_referencia, m.cmo_vl_cartao, m.cmo_vl_transferencia"
    " from CAIXA_MOVIMENTO m"
    " join FECHACAIXA f on f.DTMOV = m.cmo_dt_movimento and f.TURNO = m.cmo_ds_turno"
    "  and f.CODPDV = m.cmo_ds_pdv and f.IDT > 0"
    " join FUNCIONARIOS fu on fu.MATR = m.cmo_ds_operador"
    " left join FUNCIONARIOS fr on fr.MATR = m.cmo_ds_operador_referencia"
    " left join PDV pr on pr.CODPDV = m.cmo_ds_pdv_referencia"
    " where m.cmo_ds_integracaoweb = 'N'"
    " and (m.cmo_vl_valor > 0 or m.cmo_vl_cartao > 0 or m.cmo_vl_transferencia > 0)";

// The movement's cards, each naming its administrator by the cloud's identifier (0 when the
// site knows no administrator of that code).
json::Value cartoes(const std::string& controle) {
    json::Value lista = json::Value::array();
    for (const auto& cartao : model::TCartaoDao::ConsultaCartoesPorServico(controle)) {
        cartao->car_cd_administradora =
            model::TAdministradoraDao::readReferencia(cartao->adm_ds_referencia)
                ->adm_cd_administradora;
        lista.push(cartao->AsJsonObject(false, false));
    }
    return lista;
}

json::Value transferencias(const model::ConsultaBanco& banco, const std::string& controle) {
    json::Value lista = json::Value::array();
    for (const auto& transferencia :
         model::TTransferenciaBancariaDao::ConsultaTransferenciaPorServico(controle, banco)) {
        lista.push(transferencia->AsJsonObject(false, false));
    }
    return lista;
}

// The row's keys, then CARTOES and TRANSFERENCIAS, each only when the movement has any.
json::Value pacoteMovimento(const model::ConsultaBanco& banco, const Linha& movimento) {
    json::Value pacote = movimento.json();
    const std::string controle = std::to_string(movimento.inteiro("cmo_cd_id"));
    if (json::Value c = cartoes(controle); !c.empty()) pacote.add("CARTOES", std::move(c));
    if (json::Value t = transferencias(banco, controle); !t.empty()) {
        pacote.add("TRANSFERENCIAS", std::move(t));
    }
    return pacote;
}

}  // namespace

void EnviaCaixaMovimento(service::Tdmp& dmp) {
    dmp.logRetorno("Envia Caixa Movimento");
    const model::ConsultaBanco banco = ConsultaBancoDoEnvio(dmp);
    EnviaPendentes(
        dmp, {.tabela = "caixa_movimento",
              .chave = {{"cmo_cd_controle", "cmo_cd_id"}},
              .selecao = kSqlMovimentos,
              .rotina = kRotina,
              .funcao = kFuncao,
              .pacote = [&banco](const Linha& m) -> Pacote { return pacoteMovimento(banco, m); },
              .marca = {"cmo_ds_integracaoweb = 'S'"}});
}

}  // namespace talvery::sync
