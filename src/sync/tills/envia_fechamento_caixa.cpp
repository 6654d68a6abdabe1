// The till closing step.
#include "sync/tills/envia_fechamento_caixa.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "core/text.hpp"
#include "framework/persistence/query.hpp"
#include "json/json.hpp"
#include "model/products/produto_dao.hpp"
#include "service/integration/depara.hpp"
#include "sync/common/envio.hpp"
#include "sync/tills/consultas_fechamento.hpp"

namespace talvery::sync {

namespace {

using persistence::Query;
using service::TwsTalvery::PesquisaIDT;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "CAIXA_FECHAR";
constexpr std::string_view kFormatoGravacao = "yyyy-mm-dd hh:nn:ss";

// The closed, unsent, registered tills with what still keeps each back. A sale counts once
// however many document rows it has.
const std::string kSqlCaixasFechados =
    "select f.CAI_CD_CAIXA, f.DTMOV, f.TURNO, f.CODPDV, f.IDT, f.MATRICULA, f.CAI_TS_FECHAMENTO,"
    " (select count(*) from PEDIDO p where p.DTEM = f.DTMOV and p.PDV = f.CODPDV"
    "  and p.TURNO = f.TURNO and p.SITU is null and p.INTEGRACAOWEB = 'N') as vendas_pendentes,"
    " (select count(distinct p.codi) from PEDIDO p left join nfce n on n.nfc_cd_pedido = p.codi"
    "  where p.DTEM = f.DTMOV and p.PDV = f.CODPDV and p.TURNO = f.TURNO and p.SITU is null"
    "  and p.INTEGRACAOWEB = 'S' and p.ven_ds_modelo = '65'"
    "  and (n.nfc_fl_vintoraweb is null or n.nfc_fl_vintoraweb = 'N')) as nfce_nao_integrada,"
    " (select count(distinct p.codi) from PEDIDO p left join sat s on s.sat_ds_pedido = p.codi"
    "  where p.DTEM = f.DTMOV and p.PDV = f.CODPDV and p.TURNO = f.TURNO and p.SITU is null"
    "  and p.INTEGRACAOWEB = 'S' and p.ven_ds_modelo = '59'"
    "  and (s.sat_fl_vintoraweb is null or s.sat_fl_vintoraweb = 'N')) as sat_nao_integrada"
    " from FECHACAIXA f where f.INTEGRACAOWEB = 'N' and f.FECHADO = 'S' and f.IDT > 0";

const std::string kSqlAberturaSeguinte =
    "select CAI_TS_ABERTURA from FECHACAIXA where CODPDV = $1 and CAI_CD_CAIXA > $2"
    " order by CAI_CD_CAIXA limit 1";
const std::string kSqlGravaFechamento =
    "update FECHACAIXA set CAI_TS_FECHAMENTO = $1 where CAI_CD_CAIXA = $2";

// The closings that go up: nothing of the till is pending any more, and its closing time is
// fixed (the step stores a missing one before the upload reads its tills).
const std::string kSqlFechamentos =
    "select * from (" + kSqlCaixasFechados +
    ") c where c.vendas_pendentes = 0 and c.nfce_nao_integrada = 0 and c.sat_nao_integrada = 0"
    " and c.CAI_TS_FECHAMENTO > timestamp '1899-12-30 00:00:00'";

const std::string kSqlConfirmaExportado =
    "update FECHACAIXA set INTEGRACAOWEB = 'S' where DTMOV = $1 and TURNO = $2 and CODPDV = $3";
const std::string kSqlContaExportados =
    "select count(*) from FECHACAIXA where INTEGRACAOWEB = 'S' and DTMOV = $1 and TURNO = $2"
    " and CODPDV = $3";

// What still keeps a till's closing back: its unsent sales, and its sent sales of model 65
// (NFC-e) and 59 (SAT) whose document is not in the cloud yet.
struct PendenciasFechamento {
    long long vendas_pendentes = 0;
    long long nfce_nao_integrada = 0;
    long long sat_nao_integrada = 0;
};

// One line per kind of pendency, each ending in a carriage return, naming the terminal, the
// date (short date format) and the shift; empty when nothing is pending.
std::string TextoFechamentoRetido(const PendenciasFechamento& p, std::string_view pdv, TDate data,
                                  std::string_view turno) {
    const std::string onde = " - Pdv: " + std::string(pdv) + " - Data: " + dateText(data.days()) +
                             " - Turno: " + std::string(turno) + "\r";
    std::string texto;
    if (p.vendas_pendentes > 0) {
        texto += "Fechamento de Caixa não enviado - Vendas pendentes = " +
                 std::to_string(p.vendas_pendentes) + onde;
    }
    if (p.nfce_nao_integrada > 0) {
        texto += "Fechamento de Caixa não enviado - Existem " +
                 std::to_string(p.nfce_nao_integrada) + " vendas com NFCe não integrada" + onde;
    }
    if (p.sat_nao_integrada > 0) {
        texto += "Fechamento de Caixa não enviado - Existem " +
                 std::to_string(p.sat_nao_integrada) + " vendas com SAT não integrado" + onde;
    }
    return texto;
}

// The closing time as it is sent: a time of exactly midnight goes as 00:00:01 of that day.
double HorarioFechamentoEnvio(double fechamento) {
    DateTimeParts p = decodeDateTime(fechamento);
    if (p.hour != 0 || p.minute != 0 || p.second != 0 || p.millisecond != 0) return fechamento;
    p.second = 1;
    return encodeDateTime(p);
}

json::Value numero(std::int64_t n) { return json::Value::number(n); }
json::Value valor(const Query& q, std::string_view campo) {
    return json::Value::number(q.asFloat(campo));
}
json::Value texto(std::string s) { return json::Value::string(std::move(s)); }

// The product's LMC code as a number; 0 when it is empty or no number.
std::int64_t codigoLmc(std::string_view codpro) {
    const auto produto = model::TProdutoDao::ReadReferencia(codpro);
    return text::tryParseInt64(text::trim(produto->pro_ds_cod_lmc)).value_or(0);
}

// A missing closing time is the opening of the next till of the terminal (else now), stored in
// the till before its closing is read for the upload.
void gravaHorarioFechamento(service::Tdmp& dmp, const Query& caixa, const Relogio& agora) {
    if (caixa.asDateTime("CAI_TS_FECHAMENTO").days() > 0) return;
    const Query seguinte(dmp.Conect.exec(
        kSqlAberturaSeguinte,
        persistence::boundValues({caixa.asString("CODPDV"), caixa.asInteger("CAI_CD_CAIXA")})));
    double fechamento = seguinte.eof() ? 0 : seguinte.asDateTime("CAI_TS_ABERTURA").days();
    if (fechamento <= 0) fechamento = agora();
    dmp.Conect.exec(kSqlGravaFechamento,
                    persistence::boundValues({formatDateTime(kFormatoGravacao, fechamento),
                                              caixa.asInteger("CAI_CD_CAIXA")}));
}

json::Value encerrantes(service::Tdmp& dmp, Query q, std::int32_t idtCaixa) {
    json::Value lista = json::Value::array();
    for (; !q.eof(); q.next()) {
        json::Value e = json::Value::object();
        e.add("ENC_CD_PRODUTO", numero(PesquisaIDT(dmp, "PRODUTO", q.asString("codpro"))));
        e.add("ENC_CD_TANQUE", numero(PesquisaIDT(dmp, "TANQUE", q.asString("codtan"))));
        e.add("ENC_CD_BICO", numero(PesquisaIDT(dmp, "BOMBA", q.asString("codbom"))));
        e.add("ENC_CD_PRODUTO_LMC", numero(codigoLmc(q.asString("codpro"))));
        e.add("ENC_VL_ABERTURA", valor(q, "encltsa"));
        e.add("ENC_VL_FECHAMENTO", valor(q, "enclts"));
        e.add("ENC_VL_AFERICAO", valor(q, "qtdeaf"));
        e.add("ENC_VL_PRECO", valor(q, "preco"));
        e.add("ENC_VL_PRECO_CUSTO", valor(q, "pcusto"));
        e.add("ENC_CD_CAIXA", numero(idtCaixa));
        lista.push(std::move(e));
    }
    return lista;
}

json::Value movimentos(service::Tdmp& dmp, Query q) {
    json::Value lista = json::Value::array();
    for (; !q.eof(); q.next()) {
        json::Value m = json::Value::object();
        m.add("CMO_CD_FUNCIONARIO",
              numero(PesquisaIDT(dmp, "FUNCIONARIO", q.asString("frentista"))));
        m.add("CMO_VL_CAIXA_MOVIMENTO", valor(q, "valor"));
        m.add("CMO_DS_COO", texto(q.asString("cupom")));
        m.add("CMO_FL_TIPO", texto(q.asString("tipo")));
        m.add("CMO_DS_HISTORICO", texto(q.asString("historico")));
        lista.push(std::move(m));
    }
    return lista;
}

json::Value sangrias(service::Tdmp& dmp, Query q) {
    json::Value lista = json::Value::array();
    for (; !q.eof(); q.next()) {
        json::Value r = json::Value::object();
        r.add("CRE_CD_FUNCIONARIO",
              numero(PesquisaIDT(dmp, "FUNCIONARIO", q.asString("operador"))));
        r.add("CRE_VL_DINHEIRO", valor(q, "dinheiro"));
        r.add("CRE_VL_CHEQUE", valor(q, "cheque_vista"));
        r.add("CRE_VL_CARTAO", valor(q, "cartao_credito"));
        r.add("CRE_VL_NOTA", valor(q, "notas"));
        r.add("CRE_VL_CARTA_FRETE", valor(q, "carta_frete"));
        r.add("CRE_VL_EMPRESTIMO", valor(q, "emprestimo"));
        r.add("CRE_VL_DESPESA", valor(q, "despesa"));
        r.add("CRE_VL_CHEQUE_PRE", valor(q, "cheque_pre"));
        r.add("CRE_VL_VALE", valor(q, "cre_vl_vale"));
        r.add("CRE_DS_COO", texto(q.asString("san_ds_coo")));
        r.add("CRE_TM_SANGRIA", texto(timeText(q.asDateTime("hsmov").days())));
        r.add("CRE_DT_SANGRIA", texto(dateText(q.asDateTime("dataemissao").days())));
        r.add("CRE_TX_OBS", texto(q.asString("san_tx_obs")));
        const std::int64_t conta = q.asLargeInt("cre_cd_conta");
        if (conta > 0) r.add("CRE_CD_CONTA", numero(conta));
        lista.push(std::move(r));
    }
    return lista;
}

PendenciasFechamento pendencias(const Query& q) {
    return {q.asLargeInt("vendas_pendentes"), q.asLargeInt("nfce_nao_integrada"),
            q.asLargeInt("sat_nao_integrada")};
}

Pacote pacoteFechamento(service::Tdmp& dmp, const Linha& caixa) {
    const TDate data(caixa.dataHora("DTMOV"));
    const std::string turno = caixa.texto("TURNO");
    const std::string pdv = caixa.texto("CODPDV");
    const std::int32_t idt = caixa.inteiro("IDT");
    json::Value pacote = json::Value::object();
    pacote.add("CAI_CD_CAIXA", numero(idt));
    pacote.add("CAI_CD_FUNCIONARIO",
               numero(PesquisaIDT(dmp, "FUNCIONARIO", caixa.texto("MATRICULA"))));
    pacote.add(
        "CAI_TS_FECHAMENTO",
        texto(dateTimeText(HorarioFechamentoEnvio(caixa.dataHora("CAI_TS_FECHAMENTO").days()))));
    pacote.add("ENC", encerrantes(dmp, cdsEncerrantes(dmp, data, turno, pdv), idt));
    pacote.add("MOV", movimentos(dmp, cds_movcaixa(dmp, data, turno, pdv)));
    pacote.add("RET", sangrias(dmp, cds_Sangria(dmp, data, turno, pdv)));
    return pacote;
}

// The cloud may say the till was closed already (an earlier closing did arrive); a reply
// without an object says nothing. Either way the till stays marked sent.
void logaRespostaFechamento(service::Tdmp& dmp, const std::string& retorno) {
    const auto resposta = json::tryParse(retorno);
    if (!resposta || !resposta->isObject()) {
        dmp.logRetorno("Fechamento de caixa sem mensagem");
    } else if (const json::Value* fechado = resposta->find("CAIXA_FECHADO");
               fechado != nullptr && fechado->text() == "S") {
        dmp.logRetorno("O caixa informado já está fechado.");
    }
}

}  // namespace

bool ConfirmaCaixaExportado(service::Tdmp& dmp, std::string_view turno, std::string_view pdv,
                            TDate data) {
    const auto valores = persistence::boundValues({data, std::string(turno), std::string(pdv)});
    dmp.Conect.exec(kSqlConfirmaExportado, valores);
    return dmp.Conect.exec(kSqlContaExportados, valores).getInt64(0, 0) > 0;
}

bool EnviaFechamentoCaixa(service::Tdmp& dmp, const Relogio& agora) {
    dmp.logRetorno("Fechamento de Caixa");
    Query caixas(dmp.Conect.exec(kSqlCaixasFechados));
    if (caixas.eof()) return false;
    for (; !caixas.eof(); caixas.next()) {
        const std::string retido =
            TextoFechamentoRetido(pendencias(caixas), caixas.asString("CODPDV"),
                                  TDate(caixas.asDateTime("DTMOV")), caixas.asString("TURNO"));
        if (!retido.empty()) {
            dmp.logRetorno(retido);
            continue;
        }
        dmp.logRetorno("Enviando Fechamento de Caixa - " +
                       dateText(caixas.asDateTime("DTMOV").days()) + " - " +
                       caixas.asString("TURNO") + " - " + caixas.asString("CODPDV"));
        gravaHorarioFechamento(dmp, caixas, agora);
    }
    // Marked sent once the cloud accepted it and only while it would still send what went up;
    // then the till's other rows of the same date, shift and terminal, which are the same till.
    // Refused, failed or unreadable: the till stays unsent and goes again next cycle, where the
    // cloud's CAIXA_FECHADO tells whether an earlier closing did arrive.
    const Envio envio{.tabela = "fechacaixa",
                      .chave = {{"CAI_CD_CAIXA"}},
                      .selecao = kSqlFechamentos,
                      .rotina = kRotina,
                      .funcao = kFuncao,
                      .pacote = [&dmp](const Linha& caixa) { return pacoteFechamento(dmp, caixa); },
                      .marca = {"INTEGRACAOWEB = 'S'"},
                      .marcada =
                          [&dmp](const Linha& caixa, std::int64_t) {
                              ConfirmaCaixaExportado(dmp, caixa.texto("TURNO"),
                                                     caixa.texto("CODPDV"),
                                                     TDate(caixa.dataHora("DTMOV")));
                              return true;
                          }};
    EnvioEmCurso envios(dmp, envio);
    EnviaPendentes(envios, {.depois = [&dmp](const RespostaEnvio& resposta) {
                       logaRespostaFechamento(dmp, resposta.retorno.texto);
                   }});
    return true;
}

}  // namespace talvery::sync
