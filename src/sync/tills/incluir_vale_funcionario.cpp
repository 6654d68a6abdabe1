// The employee voucher upload.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/datetime.hpp"
#include "framework/persistence/query.hpp"
#include "json/json.hpp"
#include "model/tills/caixa_dao.hpp"
#include "platform/database/result.hpp"
#include "sync/common/envio.hpp"
#include "sync/tills/vales_emprestimos.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_VALE_FUNCIONARIO";
constexpr std::string_view kTipo = "V";
constexpr std::string_view kConta = "0";

// The identifiers come from sub-selects rather than joins: two till rows of one date, shift and
// terminal, or two employees of one code, must not list a voucher twice, or one pass would
// upload it twice. An employee without an identifier, or a till the site does not have, gives
// 0; a voucher of a till the registration is still to send waits for it, or its link to the till
// would be lost.
std::string sqlPendentes() {
    return "select v.vlf_codigo, v.vlf_numero, v.vlf_data, v.vlf_valor, v.vlf_descricao,"
           " coalesce((select max(f.IDT) from FUNCIONARIOS f where f.MATR = v.vlf_funcionario), 0)"
           " as fun_cd_funcionario,"
           " coalesce((select max(g.IDT) from FUNCIONARIOS g"
           " where g.MATR = v.vlf_funcionario_gerador), 0) as fun_cd_funcionario_gerador,"
           " coalesce((select max(c.IDT) from FECHACAIXA c where c.DTMOV = v.vlf_data"
           " and c.CODPDV = v.vlf_pdv and c.TURNO = v.vlf_turno), 0) as cai_cd_caixa"
           " from VALE_FUNCIONARIO v"
           " where (v.vlf_integracaoweb = 'N' or v.vlf_integracaoweb is null) and not " +
           model::TCaixaDao::sqlCaixaNaoRegistrado("v.vlf_data", "v.vlf_turno", "v.vlf_pdv");
}

json::Value numero(std::int64_t n) { return json::Value::number(n); }
json::Value texto(std::string s) { return json::Value::string(std::move(s)); }

}  // namespace

Step IncluirValeFuncionario(service::Tdmp& dmp, std::function<double()> agora) {
    return [&dmp, agora = std::move(agora)] {
        dmp.logRetorno("Incluir Vale Funcionario");
        const cloud::TJsonToken& token = dmp.JsonConnection1.Token;
        // One time for the whole pass: a packet built again for its mark must be the same.
        const std::string evento = dateTimeText(agora());
        const auto pacote = [&](const Linha& v) -> Pacote {
            json::Value p = json::Value::object();
            p.add("FUC_CD_REFERENCIA", numero(v.inteiro64("vlf_numero")));
            p.add("FUC_FL_TIPO", texto(std::string(kTipo)));
            p.add("FUC_CD_FUNCIONARIO", numero(v.inteiro64("fun_cd_funcionario")));
            p.add("FUC_CD_FUNCIONARIO_GERADOR", numero(v.inteiro64("fun_cd_funcionario_gerador")));
            p.add("FUC_DT_DATA", texto(dateText(v.dataHora("vlf_data").days())));
            p.add("FUC_TS_EVENTO", texto(evento));
            p.add("FUC_VL_VALOR", json::Value::number(v.r().getNumeric(v.row(), "vlf_valor")));
            p.add("FUC_DS_DESCRICAO", texto(v.texto("vlf_descricao")));
            p.add("FUC_CD_USUARIO", numero(token.usuario));
            p.add("FUC_CD_UNIDADE_NEGOCIO", numero(token.unidade_negocio));
            p.add("FUC_CD_CONTA", texto(std::string(kConta)));
            p.add("FUC_CD_CAIXA", numero(v.inteiro64("cai_cd_caixa")));
            return p;
        };
        EnviaPendentes(dmp, {.tabela = "vale_funcionario",
                             .chave = {{"vlf_codigo"}},
                             .selecao = sqlPendentes(),
                             .rotina = kRotina,
                             .funcao = kFuncao,
                             .pacote = pacote,
                             .marca = {"vlf_integracaoweb = 'S'"}});
    };
}

}  // namespace talvery::sync
