// The operation-log upload: the normalisation, then one selection with the description rules,
// each operation as its own packet.
#include "sync/company/enviar_operacoes_pdv.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/datetime.hpp"
#include "core/text.hpp"
#include "framework/persistence/query.hpp"
#include "json/json.hpp"
#include "sync/common/envio.hpp"
#include "sync/common/nomeado.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_OPERACOES";

constexpr const char* kCorrecoes[] = {
    "update operacoes o set operacao = 'FECHA_TURNO' where trim(operacao) = 'FECHA TURNO' and "
    "integracaoweb = 'N' ",
    "update operacoes o set operacao = 'ALTERA_PRECO' where trim(operacao) = 'ALTERA PRECO' and "
    "integracaoweb = 'N' ",
    "update operacoes o set operacao = 'ALTERA_PRECO' where trim(operacao) = 'ATUALIZAR PREÇO' "
    "and integracaoweb = 'N' ",
};

// $1 is the time now, for an operation without a stamp. A stamp of exactly midnight goes up as
// 00:01:01. The description is the first rule that matches; `v.valor` is the value's text. The
// till and the sale the operation names are read last, by their local keys, for the waits.
const std::string kSqlPendentes =
    "select case when substr(o.operacao, 1, 4) = 'CANC' then 'CANC' else o.operacao end as "
    "opr_fl_tipo, "
    "(select f.idt from funcionarios f where f.matr = o.funcionario limit 1) as "
    "opr_cd_funcionario, "
    "case when o.data_hora::time = time '00:00:00' then o.data_hora::date + time '00:01:01' "
    "else coalesce(o.data_hora, $1) end as opr_ts_execucao, "
    "case "
    "when substr(o.operacao, 1, 4) = 'CANC' then v.valor || "
    "' Cupom Fiscal:' || coalesce((select s.cupom from pedido s where s.codi = o.documento "
    "limit 1), '') || case when coalesce(p.ven_tx_motivo_cancelamento, '') <> '' then "
    "' Motivo: ' || p.ven_tx_motivo_cancelamento else '' end "
    "when o.operacao = 'AFERICAO' then v.valor || "
    "' Volume: ' || o.qtde || ' Lt Motivo:' || (select a.afe_ds_motivo from afericao a where "
    "a.afe_cd_abastecimento::text = o.documento order by a.afe_cd_id limit 1) "
    "when o.operacao = 'E_AFERICAO' then v.valor || "
    "' Volume: ' || o.qtde "
    "when o.operacao in ('DESPESA', 'SANGRIA') then v.valor "
    "when coalesce(o.funcionario, '') = '' then 'Operação realizada antes de abrir o sistema.' "
    "when o.operacao = 'A_ABS_TEMP_EST' then "
    "'Permitido baixa de abastecimentos com tempo estipulado ' "
    "when o.operacao = 'A_EXC_ABAST_MA' then 'Excluído abastecimento Manual ' "
    "when o.operacao = 'A_UNIFICA_ABAST' then 'Unificados Abastecimentos ' "
    "when o.operacao = 'ALTERA_PRECO' then o.informacoes "
    "when o.operacao = 'A_CANCELAMENTO_MESA' then 'Cancelamento de Mesa' "
    "else 'Não Informado' end as opr_tx_obs, "
    "c.idt as opr_cd_caixa, o.controle, p.ven_cd_venda as opr_cd_venda, "
    "o.opr_cd_usuario_autorizador, "
    "o.movimento as caixa_movimento, o.turno as caixa_turno, o.usuario as caixa_pdv, "
    "o.documento as venda_codi "
    "from operacoes o "
    "join fechacaixa c on c.dtmov = o.movimento and c.turno = o.turno and c.codpdv = o.usuario "
    "left join pedido p on p.codi = o.documento and p.pdv = o.usuario "
    "cross join lateral (select 'Valor: R$ ' || formatnumeric(o.valor, 2) as valor) v "
    "where o.integracaoweb = 'N'";
// The local keys of the named rows: no part of the packet.
constexpr std::string_view kChavesLocais[] = {"caixa_movimento", "caixa_turno", "caixa_pdv",
                                              "venda_codi"};

// An operation goes up naming its till and its sale by the cloud's numbers. One whose till has
// none yet waits for it; one on a sale still to go up (waiting for its NFC-e, say) waits for
// it too: sent first it would be accepted with no sale, and the link lost for good.
std::vector<Nomeia> nomeados() {
    return {{&CaixaNomeado(),
             "nomeado.dtmov = q.caixa_movimento and nomeado.turno = q.caixa_turno"
             " and nomeado.codpdv = q.caixa_pdv"},
            {&kVendaNomeada, "nomeado.codi = q.venda_codi and nomeado.pdv = q.caixa_pdv"}};
}

Pacote pacoteOperacao(const Linha& operacao) {
    json::Value pacote = operacao.json();
    for (const std::string_view coluna : kChavesLocais) pacote.remove(text::upperAscii(coluna));
    return pacote;
}

}  // namespace

void CorrigeOperacoesPDV(service::Tdmp& dmp) {
    for (const char* sql : kCorrecoes) dmp.Conect.exec(sql);
}

Step EnviarOperacaoesPdv(service::Tdmp& dmp, RelogioOperacoes agora) {
    return [&dmp, agora = std::move(agora)] {
        CorrigeOperacoesPDV(dmp);
        // One time for the whole pass: a packet built again for its mark must be the same.
        persistence::SqlParams valores{TDateTime(agora())};
        dmp.logRetorno("Operações PDV");
        dmp.logRetorno(persistence::renderForLog(kSqlPendentes, valores));
        EnviaPendentes(dmp, {.tabela = "operacoes",
                             .chave = {{"controle"}},
                             .selecao = kSqlPendentes,
                             .parametros = std::move(valores),
                             .nomeia = nomeados(),
                             .rotina = kRotina,
                             .funcao = kFuncao,
                             .pacote = pacoteOperacao,
                             .marca = {"integracaoweb = 'S'"}});
    };
}

}  // namespace talvery::sync
