// The change-cheque hand-outs upload and the mirror of the cloud's change cheques.
#include "sync/tills/cheque_troco.hpp"

#include <string>
#include <string_view>

#include "core/datetime.hpp"
#include "framework/cloud/dataset/field.hpp"
#include "framework/persistence/query.hpp"
#include "model/tills/cheque_troco_dao.hpp"
#include "platform/database/result.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/envio.hpp"
#include "sync/tills/do_site.hpp"

namespace talvery::sync {

namespace {

using persistence::SqlParam;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_CAIXA_CHEQUE_TROCO";
constexpr std::string_view kVendaEnviada = "S";

const std::string kSqlApagaLivres = "delete from chequesd where docu is null";
// The list's identifiers travel as one array parameter, however many there are.
const std::string kSqlApagaForaDaLista =
    "delete from chequesd where docu is null and controle <> ALL($1::integer[])";
const std::string kSqlLocaliza = "select docu from chequesd where controle = $1";
// A cheque a sale used keeps the values that sale goes up with until it is sent.
const std::string kSqlAtualiza =
    "update chequesd set cheque = $1, chp_cd_pdv = $2, bompar = $3, valor = $4, movto = $5,"
    " chp_cd_funcionario_troco = $6 where controle = $7 and " +
    Condicao(Nao(kChequeTrocoDoSite));
const std::string kSqlInclui =
    "insert into chequesd (chp_cd_pdv, controle, cheque, bompar, valor, movto,"
    " chp_cd_funcionario_troco, tpcheque) values ($1, $2, $3, $4, $5, $6, $7, 'CHQ TROCO')";
const std::string kSqlSituacaoVenda = "select integracaoweb from pedido where codi = $1";
const std::string kSqlLiberaUso =
    "update chequesd set dtmov = null, turno = null, pdv = null, docu = null,"
    " cqt_cd_caixa_funcionario = null, cqt_ds_funcionario = null where controle = $1";
// What the site changed waits in these columns and wins over the cloud's values.
const std::string kSqlNovosValores[] = {
    "update chequesd set valor = chp_vl_novo_valor where coalesce(chp_vl_novo_valor, 0) > 0",
    "update chequesd set bompar = chp_dt_novo_bom_para where chp_dt_novo_bom_para is not null",
    "update chequesd set chp_cd_funcionario_troco = chp_cd_novo_funcionario_troco"
    " where coalesce(chp_cd_novo_funcionario_troco, 0) > 0",
};

SqlParam inteiro(const dataset::Field& f) {
    return f.IsNull() ? SqlParam() : SqlParam(f.AsInteger());
}
SqlParam real(const dataset::Field& f) { return f.IsNull() ? SqlParam() : SqlParam(f.AsFloat()); }
SqlParam texto(const dataset::Field& f) { return f.IsNull() ? SqlParam() : SqlParam(f.AsString()); }
SqlParam data(const dataset::Field& f) {
    return f.IsNull() ? SqlParam() : SqlParam(TDate(f.AsDateTime()));
}

void exec(service::Tdmp& dmp, const std::string& sql, const persistence::SqlParams& valores = {}) {
    dmp.Conect.exec(sql, persistence::boundValues(valores));
}

// The identifiers of the whole list as one PostgreSQL array literal.
std::string identificadores(cloud::TJsonClientDataSet& lista) {
    std::string array = "{";
    for (lista.First(); !lista.Eof(); lista.Next()) {
        if (array.size() > 1) array += ',';
        array += std::to_string(lista.FieldByName("chp_cd_cheque_pagar").AsInteger());
    }
    return array + "}";
}

// The use of a cheque ends once the cloud holds the sale that used it.
void liberaSeVendaEnviada(service::Tdmp& dmp, const SqlParam& controle, const std::string& docu) {
    const db::Result venda = dmp.Conect.exec(kSqlSituacaoVenda, persistence::boundValues({docu}));
    if (venda.rows() > 0 && !venda.isNull(0, 0) && venda.getText(0, 0) == kVendaEnviada) {
        exec(dmp, kSqlLiberaUso, {controle});
    }
}

void gravaCheque(service::Tdmp& dmp, cloud::TJsonClientDataSet& lista) {
    const SqlParam controle = inteiro(lista.FieldByName("chp_cd_cheque_pagar"));
    const SqlParam cheque = texto(lista.FieldByName("chp_ds_numero_cheque"));
    const SqlParam pdv = inteiro(lista.FieldByName("chp_cd_pdv"));
    const SqlParam bomPara = data(lista.FieldByName("chp_dt_bom_para"));
    const SqlParam valor = real(lista.FieldByName("chp_vl_cheque_pagar"));
    const SqlParam movimento = data(lista.FieldByName("chp_dt_cheque_pagar"));
    const SqlParam funcionario = inteiro(lista.FieldByName("chp_cd_funcionario_troco"));

    const db::Result local = dmp.Conect.exec(kSqlLocaliza, persistence::boundValues({controle}));
    if (local.rows() == 0) {
        exec(dmp, kSqlInclui, {pdv, controle, cheque, bomPara, valor, movimento, funcionario});
        return;
    }
    exec(dmp, kSqlAtualiza, {cheque, pdv, bomPara, valor, movimento, funcionario, controle});
    if (!local.isNull(0, 0) && !local.getText(0, 0).empty()) {
        liberaSeVendaEnviada(dmp, controle, local.getText(0, 0));
    }
}

}  // namespace

void IncluirCaixaChequeTroco(service::Tdmp& dmp) {
    // The flag alone: the hand-out keeps its till, cheque and time as the till recorded them.
    EnviaPendentes(
        dmp, {.tabela = "cheque_troco_caixa",
              .chave = {{"ctv_cd_cheque_troco_caixa"}},
              .selecao = std::string(model::TChequeTrocoCaixaDao::sqlPendentes()),
              .registraSelecao = true,
              .rotina = kRotina,
              .funcao = kFuncao,
              .pacote =
                  [](const Linha& ligacao) {
                      return Pacote::DaEntidade(*ligacao.entidade<model::TChequeTrocoCaixa>());
                  },
              .marca = {"ctv_fl_integracao_web = 'S'"}});
}

Step SincronizarChequeTroco(service::Tdmp& dmp, cloud::TJsonClientDataSet& chequeTroco) {
    return [&dmp, &chequeTroco] {
        IncluirCaixaChequeTroco(dmp);
        // A refused reply is no empty list: it must not delete the cheques.
        if (!chequeTroco.AbrirComSucesso()) return;
        if (chequeTroco.IsEmpty()) {
            BaixaEmTransacao(dmp, {"chequesd"}, [&] { exec(dmp, kSqlApagaLivres); });
            return;
        }
        BaixaEmTransacao(dmp, {"chequesd"},
                         [&] { exec(dmp, kSqlApagaForaDaLista, {identificadores(chequeTroco)}); });
        for (chequeTroco.First(); !chequeTroco.Eof(); chequeTroco.Next()) {
            // Each cheque in its own transaction: one the site refuses is left out alone.
            BaixaEmTransacao(
                dmp, {"chequesd", chequeTroco.FieldByName("chp_cd_cheque_pagar").AsString()},
                [&] { gravaCheque(dmp, chequeTroco); });
        }
        BaixaEmTransacao(dmp, {"chequesd"}, [&] {
            for (const std::string& sql : kSqlNovosValores) exec(dmp, sql);
        });
    };
}

}  // namespace talvery::sync
