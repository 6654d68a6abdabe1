// The customer voucher upload with its cheques, cards and transfers, and the IncluirVale step.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/cloud/envelope.hpp"
#include "json/json.hpp"
#include "model/company/pdv_dao.hpp"
#include "model/prices/administradora_dao.hpp"
#include "model/prices/cartao_dao.hpp"
#include "model/tills/caixa_dao.hpp"
#include "model/tills/cheque_dao.hpp"
#include "model/tills/plano_conta_transacao.hpp"
#include "model/tills/transferencia_bancaria_dao.hpp"
#include "platform/database/result.hpp"
#include "service/integration/depara.hpp"
#include "sync/common/envio.hpp"
#include "sync/common/nomeado.hpp"
#include "sync/tills/consulta_banco.hpp"
#include "sync/tills/vales_emprestimos.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_VALE";
constexpr std::string_view kDescricaoTransferencia = "Vale Cliente: ";

// The generating till and employee come from sub-selects: two till rows of one date, shift and
// terminal, or two employees of one code, must not list a voucher twice, or one pass would
// upload it twice. The till and employee must exist (the condition the value exchanges wait
// by, `kValeNomeado`), and a voucher of a till the registration is still to send waits for it:
// sent with till 0, it would be accepted and its link to the till lost for good. So does a
// voucher of a sale still to go up (the upload's `nomeia`).
std::string sqlPendentes() {
    return "select c.IDCREDITOSCLIENTE, c.VALOR, c.NUMERO_VALE, c.val_fl_tipo, c.val_cd_sequencia,"
           " c.val_cd_cliente, c.PEDIDO, coalesce(p.ven_cd_venda, 0) as ven_cd_venda,"
           " coalesce((select max(f.IDT) from FECHACAIXA f where f.DTMOV = c.movtogerado"
           " and f.TURNO = c.turnogerado and f.CODPDV = c.pdvgerado), 0) as cai_cd_caixa,"
           " coalesce((select max(u.IDT) from FUNCIONARIOS u where u.MATR = c.funcgerado), 0)"
           " as fun_cd_funcionario"
           " from CREDITOSCLIENTE c left join PEDIDO p on p.CODI = c.PEDIDO"
           " where " +
           Sobre(kValeNomeado.vai, "c") + " and not " +
           model::TCaixaDao::sqlCaixaNaoRegistrado("c.movtogerado", "c.turnogerado", "c.pdvgerado");
}

json::Value numero(std::int64_t n) { return json::Value::number(n); }

// The sub-records of one voucher, as the voucher's packet carries them.
json::Value chequesDoVale(const std::string& numeroVale, const VinculosVale& v) {
    json::Value lista = json::Value::array();
    for (const auto& c : model::TChequeDao::ConsultaChequesPorVale(numeroVale)) {
        c->chq_cd_caixa = v.caixa;
        c->chq_cd_cliente = v.cliente;
        c->chq_cd_funcionario = v.funcionario;
        lista.push(c->AsJsonObject(false, false));
    }
    return lista;
}

json::Value cartoesDoVale(const std::string& numeroVale, const VinculosVale& v) {
    json::Value lista = json::Value::array();
    for (const auto& c : model::TCartaoDao::ConsultaCartoesPorVale(numeroVale)) {
        c->car_cd_administradora =
            model::TAdministradoraDao::readReferencia(c->adm_ds_referencia)->adm_cd_administradora;
        c->car_cd_caixa = v.caixa;
        c->car_cd_cliente = v.cliente;
        c->car_cd_funcionario = v.funcionario;
        lista.push(c->AsJsonObject(false, false));
    }
    return lista;
}

// Empty when the voucher has no transfer: the packet then carries no TRANSFERENCIAS.
json::Value transferenciasDoVale(service::Tdmp& dmp, const model::ConsultaBanco& banco,
                                 const std::string& numeroVale, const VinculosVale& v) {
    json::Value lista = json::Value::array();
    const auto transferencias =
        model::TTransferenciaBancariaDao::ConsultaRegistrosPorVale(numeroVale, banco);
    if (transferencias.empty()) return lista;
    const auto conta =
        model::RetornaPlanoContaTransacao(model::TtpPlanoContaTransacao::TRANSFERENCIA_BANCARIA);
    for (const auto& t : transferencias) {
        const auto centroCusto =
            model::TPdvDao::Read(service::TwsTalvery::PesquisaIDT(dmp, "PDV", t->trb_ds_pdv))
                ->pdv_cd_centro_custo;
        AjustaTransferenciaVale(*t, numeroVale, v, centroCusto, conta);
        lista.push(t->AsJsonObject(false, false));
    }
    return lista;
}

json::Value pacoteVale(service::Tdmp& dmp, const model::ConsultaBanco& banco, const Linha& vale) {
    const std::int64_t numeroVale = vale.inteiro64("NUMERO_VALE");
    const std::string texto = std::to_string(numeroVale);
    const VinculosVale v{vale.inteiro("cai_cd_caixa"), vale.inteiro("val_cd_cliente"),
                         vale.inteiro("fun_cd_funcionario")};
    const std::int32_t venda = vale.inteiro("ven_cd_venda");

    json::Value p = json::Value::object();
    p.add("VAL_VL_VALE", json::Value::number(vale.numero("VALOR")));
    p.add("VAL_CD_CAIXA", numero(v.caixa));
    // A bare number of all 64 bits: the cloud keys the voucher by it.
    p.add("VAL_CD_REFERENCIA", numero(numeroVale));
    p.add("VAL_CD_FUNCIONARIO", numero(v.funcionario));
    p.add("VAL_FL_TIPO", json::Value::string(vale.texto("val_fl_tipo")));
    if (venda > 0) p.add("VEN_CD_VENDA", numero(venda));
    p.add("VAL_CD_SEQUENCIA", numero(vale.inteiro("val_cd_sequencia")));
    if (v.cliente > 0) p.add("VAL_CD_CLIENTE", numero(v.cliente));
    p.add("CHEQUE", chequesDoVale(texto, v));
    p.add("CARTAO", cartoesDoVale(texto, v));
    json::Value transferencias = transferenciasDoVale(dmp, banco, texto, v);
    if (!transferencias.empty()) p.add("TRANSFERENCIAS", std::move(transferencias));
    return p;
}

// An integer member of the reply's top level, a number or a text holding one; nullopt when
// missing or not a whole number.
std::optional<std::int64_t> inteiroDaResposta(const json::Value& resposta, std::string_view tag) {
    const json::Value* v = resposta.find(tag);
    return v ? v->asInt64() : std::nullopt;
}

// What a reply to one voucher's upload confirms: nullopt for nothing (not accepted, an empty
// body, or neither a VAL_CD_VALE of at least 1 nor RET 0), else the identifier to store, 0 for
// none. `aceito` is the verdict of RespostaAceita: a refusal or a body that is no JSON confirms
// nothing, whatever identifier it carries.
std::optional<std::int32_t> identificadorAceito(bool aceito, std::string_view retorno) {
    if (!aceito || retorno.empty()) return std::nullopt;
    const json::Value resposta = json::parse(retorno);
    const auto idt = inteiroDaResposta(resposta, "VAL_CD_VALE");
    if (idt && *idt >= 1 && std::in_range<std::int32_t>(*idt)) {
        return static_cast<std::int32_t>(*idt);
    }
    if (inteiroDaResposta(resposta, cloud::kRET) == 0) return 0;
    return std::nullopt;
}

}  // namespace

void AjustaTransferenciaVale(model::TTransferenciaBancaria& t, const std::string& numeroVale,
                             const VinculosVale& v, std::int32_t centroCusto,
                             std::int32_t planoConta) {
    t.trb_cd_caixa = v.caixa;
    t.trb_cd_cliente = v.cliente;
    t.trb_cd_funcionario = v.funcionario;
    t.trb_cd_centro_custo = centroCusto;
    t.trb_cd_transferencia_bancaria = 0;
    t.trb_cd_plano_conta_gerencial = planoConta;
    if (t.trb_ds_transferencia_bancaria.empty()) {
        t.trb_ds_transferencia_bancaria = std::string(kDescricaoTransferencia) + numeroVale;
    }
}

std::size_t EnviaVales(service::Tdmp& dmp) {
    dmp.logRetorno("Incluir Vale");
    const model::ConsultaBanco banco = ConsultaBancoDoEnvio(dmp);
    // The identifier of an accepted reply is stored with the mark; a reply with RET 0 alone
    // marks the voucher sent and keeps the identifier it holds. One the till changed on its way
    // keeps the cloud's number and goes again as it now stands.
    const Envio envio{
        .tabela = "creditoscliente",
        .chave = {{"idcreditoscliente"}},
        .selecao = sqlPendentes(),
        .nomeia = {{&kVendaNomeada, "nomeado.CODI = q.pedido"}},
        .rotina = kRotina,
        .funcao = kFuncao,
        .pacote = [&dmp, &banco](const Linha& v) -> Pacote { return pacoteVale(dmp, banco, v); },
        .marca = {.conjunto = "INTEGRACAOWEB = 'S',"
                              " val_cd_vale = coalesce(nullif($1, 0), val_cd_vale)",
                  .identifica = "val_cd_vale = $1"},
        .identificador = [](const RespostaEnvio& r, const Linha&) -> std::int64_t {
            return identificadorAceito(r.aceito, r.retorno.texto).value_or(0);
        }};
    EnvioEmCurso envios(dmp, envio);
    return EnviaPendentes(
        envios, {.aceita = [&dmp](const RespostaEnvio& resposta,
                                  const Linha& vale) -> std::optional<std::int64_t> {
            const auto idt = identificadorAceito(resposta.aceito, resposta.retorno.texto);
            if (!idt) {
                dmp.logRetorno("Vale não confirmado pela nuvem - Número: " +
                               vale.texto("NUMERO_VALE"));
            }
            return idt;
        }});
}

Step IncluirVale(service::Tdmp& dmp, cloud::TJsonClientDataSet& jcdsVale) {
    return [&dmp, &jcdsVale] {
        EnviaVales(dmp);
        ConciliaVales(dmp, jcdsVale);
    };
}

}  // namespace talvery::sync
