// Drives every upload of the running program that names its rows (tills and their pending-note
// counts, cash documents, sales with their follow-ups and fiscal documents, fuelings and their
// removals, forecourt equipment, vouchers, loans, cheques, cards, terminal keys and operations,
// fiscal issuers, price changes and their confirmations, employees, drivers, devices) through
// broken replies, killed service processes and a restarted database many times, and counts
// what the cloud and the site database say afterwards. A second run puts the registration of
// tills through those faults and compares what the tills and the cloud hold of their operators
// and of the sales, calibrations, card receipts, vouchers and credits that name them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "json/json.hpp"
#include "service/host/servico_thread.hpp"
#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

// What the stand-in does to one upload request.
enum class Falha : std::size_t {
    CloseBeforeReading,
    CloseWithoutReply,
    CloseMidBody,
    TruncatedGzip,
    BrokenGzip,
    NotJson,
    Burst5xx,  // this and the next two requests answered 500, 502, 503
    Slow,      // accepted, the reply later than the client waits
    Refused,   // {"RET":1}
    Partial,   // some of the packet's records accepted, the others left out or without identifier
    KillBeforeReply,
    KillAfterAccept,     // accepted, the service killed a moment after the reply left
    KillLater,           // accepted, the service killed up to a few rows or a selection later
    RestartAfterAccept,  // accepted, then PostgreSQL restarted before the service marks
    Count
};
constexpr std::size_t kFalhas = static_cast<std::size_t>(Falha::Count);
constexpr std::array<const char*, kFalhas> kNomes = {"CloseBeforeReading",
                                                     "CloseWithoutReply",
                                                     "CloseMidBody",
                                                     "TruncatedGzip",
                                                     "BrokenGzip",
                                                     "NotJson",
                                                     "5xx burst",
                                                     "slow reply past time-out",
                                                     "RET 1 refusal",
                                                     "partial acceptance",
                                                     "kill -9 before reply",
                                                     "kill -9 after accept",
                                                     "kill -9 rows later",
                                                     "PostgreSQL restart after accept"};

// Faults after which the cloud holds the records but the service may not know it.
bool perdeAceite(Falha f) {
    return f == Falha::Slow || f == Falha::KillAfterAccept || f == Falha::KillLater ||
           f == Falha::RestartAfterAccept;
}

// A kill that the stand-in schedules on an accepting reply, rather than one before it.
bool mataDepois(Falha f) { return f == Falha::KillAfterAccept || f == Falha::KillLater; }

// The client's read time-out in the service's child process (its shortest, whole seconds), and
// the slow reply beyond it. The restart of the cluster runs before its reply leaves and takes a
// fifth of that; a restart that took longer would only lose an acceptance already counted lost.
constexpr int kTempoLeituraSegundos = 1;
constexpr std::chrono::milliseconds kAtrasoLento{kTempoLeituraSegundos * 1000 + 300};
// Cycles one start of the service runs at most, as the running program does before it
// restarts itself.
constexpr int kCiclosPorInicio = service::host::kCiclosPorProcesso;
// How long after an accepting reply a kill lands: within the reading, judging and marking of
// it, or later, between the following rows, in the next step's selection or its request.
constexpr std::chrono::microseconds kMorteLogo{1000};
constexpr std::chrono::microseconds kMorteMaisTarde{50000};

int faultsPerKind() {
    if (const char* v = std::getenv("TALVERY_FAULTS")) return std::max(1, std::atoi(v));
    return 2;
}
std::uint32_t seed() {
    if (const char* v = std::getenv("TALVERY_FAULTS_SEED")) return std::strtoul(v, nullptr, 10);
    return static_cast<std::uint32_t>(std::random_device{}());
}

// How an accepted record shows in the cloud's reply.
enum class Forma {
    Ret0,         // {"RET":0}
    Vendas,       // the packet's sales listed back, each with its cloud identifier
    IdNoObjeto,   // {"RET":0,"OBJ":{<membro>:<id>}}
    IdNoTopo,     // {"RET":0,<membro>:<id>}
    SemVeiculos,  // {"RET":0,"VEICULO":[],"VEICULO_MOTORISTA":[]}
};

// One upload kind: its route, where a packet names its records, how the cloud accepts them,
// how its pending rows are seeded and how the site database shows them. Each kind keeps its
// own range of references from `primeiro`; the cloud identifier of a record is its reference
// plus `deslocamentoId`.
struct Envio {
    const char* nome;
    const char* rotina;
    const char* funcao;
    long long primeiro;
    std::vector<const char*> membros;  // the reference's member in a record of the packet
    Forma forma;
    const char* membroId;
    long long deslocamentoId;
    // Inserts the pending rows of references $1 to $2 (empty: the rows of another kind).
    std::string semente;
    // (reference, marked, cloud identifier stored or null) of the rows of references $1 to $2.
    const char* estado;
    // The member of a packet's item that holds the record, where it is not the item itself.
    const char* raiz = "";
    // An accepted row leaves the table instead of being marked: gone counts as marked.
    bool apagaAoAceitar = false;
    // A reply without the identifier (IdNoTopo) accepts nothing, so it can accept part.
    bool semIdRecusa = false;
};

constexpr long long kDeslocamentoFechamento = 1000000;

// The sales of model `modelo` the cloud already holds, references $1 to $2 as both their code
// and their cloud identifier: what the fiscal documents and the follow-ups of sales go up after.
std::string vendasAceitas(const char* modelo) {
    return std::string(
               "insert into pedido (codi, ven_ds_modelo, cupom, dtem, turno, pdv, integracaoweb,"
               " ven_fl_pedido_finalizado, valortotal, hsmov, ven_cd_venda) select g::text, '") +
           modelo +
           "', '0', '2025-05-23', '1', '01', 'S', 'S', 10, '10:00:00', g"
           " from generate_series($1::int, $2::int) g;";
}

// Fuelings of the pump '02', open (no `letra`) or split ("F"), merged ("U") or deleted ("E") at
// the site: their state and sent flag both hold the letter until the cloud took the removal.
std::string abastecimentos(std::string_view letra) {
    const std::string l = letra.empty() ? "null" : "'" + std::string(letra) + "'";
    return "insert into abastecimentos (controle, bomba, tanque, codpro, litros, total, pu,"
           " string_full, data, hora, imprimiu, vintoraweb) select g, '02', '01', '00017', 10,"
           " 50, 5, 'F;' || g, '2025-05-23', '08:30:00', " +
           l + ", " + l + " from generate_series($1::int, $2::int) g";
}
constexpr const char* kEstadoAbastecimentos =
    "select controle::bigint, coalesce(vintoraweb, 'N') = 'S', null::bigint from abastecimentos"
    " where controle between $1 and $2";

// The open, registered till 601 of 23 May 2025 carries the cash documents, the sales, the
// loans, the vouchers and the change cheques; the tills to register are one per day back from
// 22 May 2025, each with a sale already sent (what makes a till due for registration). They
// never reach the open till's day: a second till of its terminal, day and shift would join
// every document of that day twice and send it twice.
const std::vector<Envio>& envios() {
    static const std::vector<Envio> lista = {
        {"withdrawals",
         "TALVERY_PDV",
         "INCLUIR_CAIXA_RETIRADA",
         1,
         {"CRE_CD_REFERENCIA"},
         Forma::Ret0,
         "",
         0,
         "insert into sangria_caixa (controle, dtmov, turno, codpdv, operador, dinheiro,"
         " integracaoweb) select g, '2025-05-23', '1', '01', '700', 10, 'N'"
         " from generate_series($1::int, $2::int) g",
         "select controle::bigint, integracaoweb = 'S', null::bigint from sangria_caixa"
         " where controle between $1 and $2"},
        {"supplies",
         "TALVERY_PDV",
         "INCLUIR_CAIXA_MOVIMENTO",
         1000000,
         {"CMO_CD_ID"},
         Forma::Ret0,
         "",
         0,
         "insert into suprimento (controle, dtmov, turno, codpdv, operador, dinheiro,"
         " integracaoweb) select g, '2025-05-23', '1', '01', '700', 10, 'N'"
         " from generate_series($1::int, $2::int) g",
         "select controle::bigint, integracaoweb = 'S', null::bigint from suprimento"
         " where controle between $1 and $2"},
        {"expenses",
         "TALVERY_PDV",
         "INCLUIR_CAIXA_MOVIMENTO",
         2000000,
         {"CMO_CD_ID"},
         Forma::Ret0,
         "",
         0,
         "insert into despesa_pista (controle, dtmov, turno, pdv, matricula, valor,"
         " integracaoweb) select g, '2025-05-23', '1', '01', '700', 10, 'N'"
         " from generate_series($1::int, $2::int) g",
         "select controle::bigint, integracaoweb = 'S', null::bigint from despesa_pista"
         " where controle between $1 and $2"},
        {"sales",
         "TALVERY_PDV",
         "VENDA_INCLUIR_NOVO",
         3000000,
         {"VEN_DS_REFERENCIA"},
         Forma::Vendas,
         "VEN_CD_VENDA",
         0,
         "insert into pedido (codi, ven_ds_modelo, cupom, dtem, turno, pdv, integracaoweb,"
         " ven_fl_pedido_finalizado, valortotal, formapg, hsmov, ven_ts_venda)"
         " select lpad(g::text, 8, '0'), '02', '0', '2025-05-23', '1', '01', 'N', 'S', 10,"
         " '001', '10:00:00', timestamp '2025-05-23 10:00:00' + (g - $1::int) * interval"
         " '1 second' from generate_series($1::int, $2::int) g;"
         "insert into itemped (vei_cd_itemped, pedido, codpec, quant, preco, valitem)"
         " select g, lpad(g::text, 8, '0'), '00001', 1, 10, 10"
         " from generate_series($1::int, $2::int) g;"
         "insert into formaspagrecebida (nomeforma, valor, pedido, codpra)"
         " select 'DINHEIRO', 10, lpad(g::text, 8, '0'), '001'"
         " from generate_series($1::int, $2::int) g",
         "select codi::bigint, integracaoweb = 'S', ven_cd_venda::bigint from pedido where codi ~ "
         "'^[0-9]{8}$'"
         " and codi::bigint between $1 and $2"},
        {"fuelings",
         "TALVERY_PDV",
         "INCLUIR_ABASTECIMENTO_PENDENTE",
         4000000,
         {"ABT_CD_REFERENCIA"},
         Forma::Ret0,
         "",
         0,
         abastecimentos(""),
         kEstadoAbastecimentos},
        {"fueling splits",
         "TALVERY_PDV",
         "EXCLUIR_ABASTECIMENTO_PENDENTE",
         46000000,
         {"ABT_CD_REFERENCIA"},
         Forma::Ret0,
         "",
         0,
         abastecimentos("F"),
         kEstadoAbastecimentos},
        {"fueling merges",
         "TALVERY_PDV",
         "EXCLUIR_ABASTECIMENTO_PENDENTE",
         47000000,
         {"ABT_CD_REFERENCIA"},
         Forma::Ret0,
         "",
         0,
         abastecimentos("U"),
         kEstadoAbastecimentos},
        {"fueling deletions",
         "TALVERY_PDV",
         "EXCLUIR_ABASTECIMENTO_PENDENTE",
         48000000,
         {"ABT_CD_REFERENCIA"},
         Forma::Ret0,
         "",
         0,
         abastecimentos("E"),
         kEstadoAbastecimentos},
        {"till registrations",
         "TALVERY_PDV",
         "CAIXA_INCLUIR",
         5000000,
         {"CAI_DT_MOVIMENTO"},
         Forma::IdNoObjeto,
         "CAI_CD_CAIXA",
         kDeslocamentoFechamento,
         "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, fechado, integracaoweb,"
         " matricula, cai_ts_abertura, cai_ts_fechamento) select g, date '2025-05-22' -"
         " (g - 5000000), '1', '01', 'S', 'N', '700', date '2025-05-22' - (g - 5000000) +"
         " time '06:00', date '2025-05-22' - (g - 5000000) + time '14:00'"
         " from generate_series($1::int, $2::int) g;"
         "insert into pedido (codi, ven_ds_modelo, cupom, dtem, turno, pdv, integracaoweb,"
         " ven_fl_pedido_finalizado, valortotal, hsmov) select 'T' || lpad((g - 5000000)::text,"
         " 7, '0'), '02', '0', date '2025-05-22' - (g - 5000000), '1', '01', 'S', 'S', 0,"
         " '10:00:00' from generate_series($1::int, $2::int) g",
         "select cai_cd_caixa::bigint, idt is not null, idt::bigint from fechacaixa"
         " where cai_cd_caixa between $1 and $2"},
        {"till closings",
         "TALVERY_PDV",
         "CAIXA_FECHAR",
         6000000,
         {"CAI_CD_CAIXA"},
         Forma::Ret0,
         "",
         0,
         "",
         "select cai_cd_caixa::bigint + 1000000, integracaoweb = 'S', null::bigint from fechacaixa"
         " where cai_cd_caixa between $1::bigint - 1000000 and $2::bigint - 1000000"},
        // Registered, closed tills of shift 2, one per day back from 22 May 2025, each with
        // one NFC-e still unsent (in contingency, which no upload takes): the count of 1 each
        // tells the cloud is stored once it took it. Their cloud identifier is the reference.
        {"till pending-note counts",
         "TALVERY_PDV",
         "CAIXA_ATUALIZAR_NOTAS_PENDENTES",
         50000000,
         {"CAI_CD_CAIXA"},
         Forma::Ret0,
         "",
         0,
         "insert into fechacaixa (cai_cd_caixa, idt, dtmov, turno, codpdv, fechado,"
         " integracaoweb, matricula, cai_ts_abertura, cai_ts_fechamento,"
         " cai_cd_notas_pendentes) select g, g, date '2025-05-22' - (g - $1::int), '2', '01',"
         " 'S', 'S', '700', date '2025-05-22' - (g - $1::int) + time '14:00',"
         " date '2025-05-22' - (g - $1::int) + time '22:00', 0"
         " from generate_series($1::int, $2::int) g;"
         "insert into pedido (codi, ven_ds_modelo, cupom, dtem, turno, pdv, integracaoweb,"
         " ven_fl_pedido_finalizado, valortotal, hsmov, ven_cd_venda) select 'N' ||"
         " lpad((g - $1::int)::text, 7, '0'), '65', '0', date '2025-05-22' - (g - $1::int), '2',"
         " '01', 'S', 'S', 10, '15:00:00', g from generate_series($1::int, $2::int) g;"
         "insert into nfce (nfc_cd_pedido, nfc_ds_chave, nfc_cd_nota, nfc_ds_xml, nfc_fl_status,"
         " nfc_dt_recibo, nfc_fl_vintoraweb, nfc_cd_serie) select 'N' || lpad((g -"
         " $1::int)::text, 7, '0'), 'CH' || g, g, '<NFe/>', 'O', '2025-05-22', 'N', 2"
         " from generate_series($1::int, $2::int) g",
         "select idt::bigint, cai_cd_notas_pendentes = 1, null::bigint from fechacaixa"
         " where idt between $1 and $2"},
        {"value exchanges",
         "TALVERY_PDV",
         "INCLUIR_TROCA_VALORES",
         7000000,
         {"TRV_CD_TROCA_VALORES"},
         Forma::IdNoObjeto,
         "trv_cd_troca_valores",
         0,
         "insert into troca_valores (trv_cd_troca_valores, trv_ds_documento, trv_cd_cliente,"
         " trv_cd_funcionario, trv_cd_caixa_funcionario, trv_vl_entrada, trv_vl_saida,"
         " trv_vl_e_cheque, trv_vl_e_dinheiro, trv_vl_e_carta_frete, trv_vl_e_vale,"
         " trv_vl_s_servico, trv_vl_s_cheque_troco, trv_vl_s_vale, trv_vl_s_dinheiro,"
         " trv_fl_status, trv_ts_inclusao, trv_fl_integracaoweb) select g, 'TV' || g, 40, 3,"
         " 12, 10, 10, 0, 10, 0, 0, 0, 0, 0, 10, 'N', '2025-05-23 10:00:00', 'N'"
         " from generate_series($1::int, $2::int) g",
         "select trv_cd_troca_valores::bigint, trv_fl_integracaoweb = 'S', trv_cd_idt::bigint"
         " from troca_valores"
         " where trv_cd_troca_valores between $1 and $2",
         "TROCA"},
        {"change cheques",
         "TALVERY_PDV",
         "INCLUIR_CAIXA_CHEQUE_TROCO",
         8000000,
         {"CTV_CD_CHEQUE_TROCO_CAIXA"},
         Forma::Ret0,
         "",
         0,
         "insert into cheque_troco_caixa (ctv_cd_cheque_troco_caixa, ctv_cd_cheque,"
         " ctv_cd_caixa, ctv_fl_integracao_web, ctv_ts_evento) select g, g, 601, 'N',"
         " '2025-05-23 10:00:00' from generate_series($1::int, $2::int) g",
         "select ctv_cd_cheque_troco_caixa::bigint, ctv_fl_integracao_web = 'S', null::bigint"
         " from cheque_troco_caixa where ctv_cd_cheque_troco_caixa between $1 and $2"},
        {"loans",
         "NOTA",
         "INCLUIR_PDV",
         9000000,
         {"NOT_CD_REFERENCIA"},
         Forma::Ret0,
         "",
         0,
         "insert into financeiro (codi, valor, movto, turno, pdv, matricula, not_fl_tipo,"
         " not_fl_enviado) select g, 150, '2025-05-23', '1', '01', '700', 'E', 'N'"
         " from generate_series($1::int, $2::int) g",
         "select codi::bigint, not_fl_enviado = 'S', null::bigint from financeiro"
         " where codi between $1 and $2"},
        {"employee vouchers",
         "TALVERY_PDV",
         "INCLUIR_VALE_FUNCIONARIO",
         10000000,
         {"FUC_CD_REFERENCIA"},
         Forma::Ret0,
         "",
         0,
         "insert into vale_funcionario (vlf_codigo, vlf_numero, vlf_funcionario,"
         " vlf_funcionario_gerador, vlf_data, vlf_valor, vlf_descricao, vlf_pdv, vlf_turno,"
         " vlf_integracaoweb) select g, g, '700', '700', '2025-05-23', 30, 'Adiantamento',"
         " '01', '1', 'N' from generate_series($1::int, $2::int) g",
         "select vlf_numero::bigint, vlf_integracaoweb = 'S', null::bigint from vale_funcionario"
         " where vlf_numero between $1 and $2"},
        {"customer vouchers",
         "TALVERY_PDV",
         "INCLUIR_VALE",
         11000000,
         {"VAL_CD_REFERENCIA"},
         Forma::IdNoTopo,
         "VAL_CD_VALE",
         0,
         "insert into creditoscliente (numero_vale, valor, val_fl_tipo, integracaoweb,"
         " val_cd_sequencia, val_cd_unidade_negocio, movtogerado, turnogerado, pdvgerado,"
         " funcgerado) select g, 10, 'P', 'N', g, 1, '2025-05-23', '1', '01', '700'"
         " from generate_series($1::int, $2::int) g",
         "select numero_vale::bigint, integracaoweb = 'S', val_cd_vale::bigint from creditoscliente"
         " where numero_vale between $1 and $2"},
        {"till movements",
         "TALVERY_PDV",
         "INCLUIR_CAIXA_MOVIMENTO",
         12000000,
         {"CMO_CD_ID"},
         Forma::Ret0,
         "",
         0,
         "insert into caixa_movimento (cmo_cd_controle, cmo_ds_historico, cmo_cd_plano_conta,"
         " cmo_ds_integracaoweb, cmo_ds_turno, cmo_ds_pdv, cmo_dt_movimento, cmo_vl_valor,"
         " cmo_ds_operador, cmo_fl_tipo) select g, 'Troco', 1, 'N', '1', '01', '2025-05-23', 10,"
         " '700', 'C' from generate_series($1::int, $2::int) g",
         "select cmo_cd_controle::bigint, cmo_ds_integracaoweb = 'S', null::bigint"
         " from caixa_movimento where cmo_cd_controle between $1 and $2"},
        {"withdrawal removals",
         "TALVERY_PDV",
         "EXCLUIR_CAIXA_RETIRADA",
         13000000,
         {"CRE_CD_REFERENCIA"},
         Forma::Ret0,
         "",
         0,
         "insert into sangria_exclusao (controle, dtmov, turno, codpdv, operador, dinheiro,"
         " integracaoweb) select g, '2025-05-23', 1, '01', '700', 10, 'N'"
         " from generate_series($1::int, $2::int) g",
         "select controle::bigint, integracaoweb = 'S', null::bigint from sangria_exclusao"
         " where controle between $1 and $2"},
        {"safe withdrawals",
         "CONTA_MOVIMENTO",
         "TRANSFERENCIA",
         14000000,
         {"comDsDocumento"},
         Forma::Ret0,
         "",
         0,
         "insert into saque_cofre (saq_cd_saque_cofre, saq_ts_saque, saq_ds_ref_saque,"
         " saq_vl_saque, saq_ds_integracaoweb) select g, '2025-05-23 11:00:00', g::text, 100,"
         " 'N' from generate_series($1::int, $2::int) g",
         "select saq_cd_saque_cofre::bigint, saq_ds_integracaoweb = 'S', null::bigint"
         " from saque_cofre where saq_cd_saque_cofre between $1 and $2"},
        {"card receipts",
         "CARTAO",
         "INCLUIR",
         15000000,
         {"CAR_CD_REFERENCIA"},
         Forma::Ret0,
         "",
         0,
         "insert into cartes (controle, movto, pdv, turno, matricula, valor, car_fl_enviado,"
         " car_bl_lancamento_avulso) select g, '2025-05-23', '01', 1, '700', 25, 'N', true"
         " from generate_series($1::int, $2::int) g",
         "select controle::bigint, car_fl_enviado = 'S', null::bigint from cartes"
         " where controle between $1 and $2"},
        // The fiscal documents and the follow-ups of sales the cloud already holds, each sale
        // with its own code and cloud identifier, both the reference.
        {"NFC-e",
         "TALVERY_PDV",
         "INCLUIR_NFCE",
         16000000,
         {"NFC_CD_NUMERO"},
         Forma::Ret0,
         "",
         0,
         vendasAceitas("65") +
             "insert into nfce (nfc_cd_pedido, nfc_ds_chave, nfc_cd_nota, nfc_ds_xml, "
             "nfc_fl_status,"
             " nfc_dt_recibo, nfc_fl_vintoraweb, nfc_cd_serie) select g::text, 'CH' || g, g,"
             " '<NFe/>', 'A', '2025-05-23', 'N', 1 from generate_series($1::int, $2::int) g",
         "select nfc_cd_nota::bigint, nfc_fl_vintoraweb = 'S', null::bigint from nfce"
         " where nfc_cd_nota between $1 and $2"},
        {"SAT",
         "TALVERY_PDV",
         "INCLUIR_SAT",
         17000000,
         {"SAT_CD_NUMERO"},
         Forma::Ret0,
         "",
         0,
         vendasAceitas("59") +
             "insert into sat (sat_ds_pedido, sat_tx_xml, sat_dt_recibo, sat_fl_status, "
             "sat_ds_chave,"
             " sat_cd_numero, sat_fl_vintoraweb, sat_cd_numero_serie) select g::text, '<CFe/>',"
             " '2025-05-23', 'A', 'CFe' || g, g, 'N', 1 from generate_series($1::int, $2::int) g",
         "select sat_cd_numero::bigint, sat_fl_vintoraweb = 'S', null::bigint from sat"
         " where sat_cd_numero between $1 and $2"},
        {"card changes",
         "TALVERY_PDV",
         "ATUALIZA_CARTOES_DA_VENDA",
         18000000,
         {"VEN_CD_VENDA"},
         Forma::Ret0,
         "",
         0,
         vendasAceitas("02") +
             "insert into cartes (controle, docu, movto, pdv, turno, matricula, valor,"
             " car_fl_enviado) select g, g::text, '2025-05-23', '01', 1, '700', 10, 'N'"
             " from generate_series($1::int, $2::int) g",
         "select p.ven_cd_venda::bigint, c.car_fl_enviado = 'S', null::bigint from pedido p"
         " join cartes c on c.docu = p.codi where p.ven_cd_venda between $1 and $2"},
        {"note signatures",
         "TALVERY_PDV",
         "INCLUIR_ASSINATURA_FINANCEIRO",
         19000000,
         {"ven_cd_venda"},
         Forma::Ret0,
         "",
         0,
         vendasAceitas("02") +
             "insert into financeiro (codi, docu, valor, movto, turno, pdv, matricula, "
             "not_fl_enviado,"
             " nota_base64, not_bl_assinatura_enviada) select g, g::text, 10, '2025-05-23', '1', "
             "'01',"
             " '700', 'S', 'bm90YQ==', false from generate_series($1::int, $2::int) g",
         "select codi::bigint, not_bl_assinatura_enviada, null::bigint from financeiro"
         " where codi between $1 and $2"},
        {"ratings",
         "TALVERY_PDV",
         "AVALIACAO",
         20000000,
         {"vdaCdVenda"},
         Forma::Ret0,
         "",
         0,
         vendasAceitas("02") +
             "insert into venda_avaliacao (vda_ds_pedido, vda_cd_avaliacao, vda_bl_integrada)"
             " select g::text, 5, false from generate_series($1::int, $2::int) g",
         "select vda_ds_pedido::bigint, vda_bl_integrada, vda_cd_venda::bigint from venda_avaliacao"
         " where vda_ds_pedido ~ '^[0-9]{8}$' and vda_ds_pedido::bigint between $1 and $2",
         "avaliacao"},
        {"pre-paid credits",
         "TALVERY_PDV",
         "PRE_PAGO",
         21000000,
         {"preCdVenda"},
         Forma::Ret0,
         "",
         0,
         vendasAceitas("02") +
             "insert into pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago, "
             "pre_cd_cliente,"
             " pre_dt_movimento, pre_ds_turno, pre_ds_pdv, pre_ds_integracaoweb, pre_ds_pedido)"
             " select g, '2025-05-23 10:00:00', 50, 40, '2025-05-23', '1', '01', 'N', g::text"
             " from generate_series($1::int, $2::int) g",
         "select pre_cd_pre_pago::bigint, pre_ds_integracaoweb = 'S', null::bigint from pre_pago"
         " where pre_cd_pre_pago between $1 and $2",
         "prePago"},
        // The forecourt's equipment and events, of the pump '02' and the tank '01'.
        {"calibrations",
         "TALVERY_PDV",
         "INCLUIR_AFERICAO",
         22000000,
         {"AFE_CD_ID"},
         Forma::Ret0,
         "",
         0,
         "insert into abastecimentos (controle, bomba, tanque, codpro, litros, total, pu,"
         " string_full, data, hora, imprimiu, vintoraweb, encerrante) select g, '02', '01',"
         " '00017', 20, 100, 5, 'A;' || g, '2025-05-23', '08:30:00', 'A', 'S', 1000"
         " from generate_series($1::int, $2::int) g;"
         "insert into afericao (afe_cd_id, afe_cd_abastecimento, afe_vl_encerrante, afe_vl_litros,"
         " afe_vl_quantidade_aferida, afe_ds_operador, afe_ds_codbomba, afe_dt_datafiscal,"
         " afe_dt_datamovimento, afe_ds_pdv, afe_ds_turno, afe_fl_enviado) select g, g, 1000, 20,"
         " 2.5, '700', '02', '2025-05-23', '2025-05-23', '01', '1', 'N'"
         " from generate_series($1::int, $2::int) g",
         "select afe_cd_id::bigint, afe_fl_enviado = 'S', null::bigint from afericao"
         " where afe_cd_id between $1 and $2"},
        {"tank measures",
         "TALVERY_PDV",
         "INCLUIR_CAIXA_TANQUE_MEDIDA",
         23000000,
         {"CTM_CD_REFERENCIA"},
         Forma::Ret0,
         "",
         0,
         "insert into caixa_tanque_medida (ctm_cd_caixa_tanque_medida, ctm_vl_escritural,"
         " ctm_vl_digitada, ctm_ds_tanque_referencia, ctm_cd_caixa, ctm_fl_enviado) select g, 10,"
         " 9, '01', 1, 'N' from generate_series($1::int, $2::int) g",
         "select ctm_cd_caixa_tanque_medida::bigint, ctm_fl_enviado = 'S', null::bigint"
         " from caixa_tanque_medida where ctm_cd_caixa_tanque_medida between $1 and $2"},
        {"pump substitutions",
         "TALVERY_PDV",
         "INCLUIR_BOMBA_SUBSTITUICAO",
         24000000,
         {"BOI_CD_NUMERO"},
         Forma::Ret0,
         "",
         0,
         "insert into bombas_substituicao (id_bombas_substituicao, codbom, encerrante_antes,"
         " encerrante_depois, data, hora, motivo, nome_interventor, enviado) select g, '02', 100,"
         " 0, '2025-05-23', '09:00:00', 'Troca', 'Tecnico', 'N'"
         " from generate_series($1::int, $2::int) g",
         "select id_bombas_substituicao::bigint, enviado = 'S', null::bigint"
         " from bombas_substituicao where id_bombas_substituicao between $1 and $2"},
        {"nozzle multipliers",
         "BICO",
         "ATUALIZAR_MULTIPLICADOR_BICO",
         25000000,
         {"BIC_CD_BICO"},
         Forma::Ret0,
         "",
         0,
         "insert into bombas (idt, codbom, codpro, multiplicador, bic_fl_multiplicador_atualizado,"
         " bic_fl_integracaoweb) select g, g::text, '00017', 2, 'S', 'S'"
         " from generate_series($1::int, $2::int) g",
         "select idt::bigint, bic_fl_multiplicador_atualizado = 'N', null::bigint from bombas"
         " where idt between $1 and $2"},
        {"nozzle changes",
         "TALVERY_PDV",
         "ALTERAR_BICO",
         26000000,
         {"BIC_CD_BICO"},
         Forma::Ret0,
         "",
         0,
         "insert into bombas (idt, codbom, codpro, bic_cd_concentrador,"
         " bic_fl_multiplicador_atualizado, bic_fl_integracaoweb) select g, g::text, '00017', 1,"
         " 'N', 'N' from generate_series($1::int, $2::int) g",
         "select idt::bigint, bic_fl_integracaoweb = 'S', null::bigint from bombas"
         " where idt between $1 and $2"},
        {"concentrator changes",
         "TALVERY_PDV",
         "ALTERAR_CONCENTRADOR",
         27000000,
         {"CON_CD_IDT"},
         Forma::Ret0,
         "",
         0,
         "insert into concentrador (con_cd_codigo_local, con_cd_concentrador, con_cd_idt,"
         " con_cd_tempo_retorno, con_fl_integracaoweb) select g, g, g, 5, 'N'"
         " from generate_series($1::int, $2::int) g",
         "select con_cd_idt::bigint, con_fl_integracaoweb = 'S', null::bigint from concentrador"
         " where con_cd_idt between $1 and $2"},
        {"tank gauge changes",
         "TALVERY_PDV",
         "ALTERAR_MEDIDOR_TANQUE",
         28000000,
         {"MED_CD_IDT"},
         Forma::Ret0,
         "",
         0,
         "insert into medidor_tanque (med_cd_medidor, med_cd_idt, med_fl_integracaoweb)"
         " select g, g, 'N' from generate_series($1::int, $2::int) g",
         "select med_cd_idt::bigint, med_fl_integracaoweb = 'S', null::bigint from medidor_tanque"
         " where med_cd_idt between $1 and $2"},
        {"nozzle failures",
         "TALVERY_PDV",
         "INCLUIR_NOTIFICACAO_FALHA_INTEGRACAO_BOMBA",
         29000000,
         {"FIB_CD_BICO"},
         Forma::Ret0,
         "",
         0,
         "insert into falha_integracao_bomba (fib_cd_falha_integracao, fib_cd_bico,"
         " fib_ts_ultima_falha, fib_fl_integracao) select g, g, '2025-05-23 07:00:00', 'N'"
         " from generate_series($1::int, $2::int) g",
         "select fib_cd_bico::bigint, fib_fl_integracao = 'S', null::bigint"
         " from falha_integracao_bomba where fib_cd_bico between $1 and $2"},
        // The terminal '01''s configuration keys and operation log.
        {"config key registrations",
         "TALVERY_PDV",
         "INCLUIR_PDV_CONFIGURACAO",
         30000000,
         {"PDC_CD_CONTROLE"},
         Forma::IdNoObjeto,
         "pdc_cd_pdv_configuracao",
         0,
         "insert into configpista (controle, codpdv, chave_configuracao, valor_configuracao,"
         " tipo, grupo, integracaoweb) select g, '01', 'CHAVE_' || g, 'S', 'B', 'GERAL', 'S'"
         " from generate_series($1::int, $2::int) g",
         "select controle::bigint, pdc_cd_pdv_configuracao is not null,"
         " pdc_cd_pdv_configuracao::bigint from configpista where controle between $1 and $2"},
        {"config key changes",
         "TALVERY_PDV",
         "ALTERAR_PDV_CONFIGURACAO",
         31000000,
         {"PDC_CD_CONTROLE"},
         Forma::Ret0,
         "",
         0,
         "insert into configpista (controle, codpdv, chave_configuracao, valor_configuracao,"
         " tipo, grupo, pdc_cd_pdv_configuracao, integracaoweb) select g, '01', 'CHAVE_' || g,"
         " 'N', 'B', 'GERAL', g, 'N' from generate_series($1::int, $2::int) g",
         "select controle::bigint, integracaoweb = 'S', null::bigint from configpista"
         " where controle between $1 and $2"},
        // A key whose name the terminals cannot use: flagged, sent once more, then removed.
        {"invalid config keys",
         "TALVERY_PDV",
         "ALTERAR_PDV_CONFIGURACAO",
         32000000,
         {"PDC_CD_CONTROLE"},
         Forma::Ret0,
         "",
         0,
         "insert into configpista (controle, codpdv, chave_configuracao, valor_configuracao,"
         " tipo, grupo, pdc_cd_pdv_configuracao, integracaoweb) select g, '01', 'CHAVE-' || g,"
         " 'N', 'B', 'GERAL', g, 'S' from generate_series($1::int, $2::int) g",
         "select controle::bigint, false, null::bigint from configpista"
         " where controle between $1 and $2",
         "",
         true},
        {"terminal operations",
         "TALVERY_PDV",
         "INCLUIR_OPERACOES",
         33000000,
         {"CONTROLE"},
         Forma::Ret0,
         "",
         0,
         "insert into operacoes (controle, operacao, funcionario, data_hora, valor, qtde,"
         " movimento, turno, usuario, integracaoweb) select g, 'SANGRIA', '700',"
         " '2025-05-23 10:00:00', 10, 1, '2025-05-23', '1', '01', 'N'"
         " from generate_series($1::int, $2::int) g",
         "select controle::bigint, integracaoweb = 'S', null::bigint from operacoes"
         " where controle between $1 and $2"},
        // New forecourt equipment, registered one per run under the identifier the cloud
        // gives back. The gauge's packet leaves its local key out: its database name, unique
        // here, is what the cloud sees of it.
        {"concentrator registrations",
         "TALVERY_PDV",
         "INCLUIR_CONCENTRADOR",
         34000000,
         {"codigo_concentrador"},
         Forma::IdNoObjeto,
         "CON_CD_CONCENTRADOR",
         0,
         "insert into concentrador (con_cd_codigo_local, con_cd_concentrador,"
         " con_cd_tempo_retorno, con_fl_integracaoweb) select g, 0, 5, 'N'"
         " from generate_series($1::int, $2::int) g",
         "select con_cd_codigo_local::bigint, con_cd_idt is not null, con_cd_idt::bigint"
         " from concentrador where con_cd_codigo_local between $1 and $2"},
        {"tank gauge registrations",
         "TALVERY_PDV",
         "INCLUIR_MEDIDOR_TANQUE",
         35000000,
         {"med_ds_nome_base"},
         Forma::IdNoObjeto,
         "MED_CD_MEDIDOR",
         0,
         "insert into medidor_tanque (med_cd_medidor, med_ds_nome_base, med_fl_integracaoweb)"
         " select g, g::text, 'N' from generate_series($1::int, $2::int) g",
         "select med_cd_medidor::bigint, med_cd_idt is not null, med_cd_idt::bigint"
         " from medidor_tanque where med_cd_medidor between $1 and $2"},
        // The fiscal issuers the sales name by their cloud identifier.
        {"fiscal printers",
         "ECF",
         "INCLUIR",
         36000000,
         {"ECF_CD_REFERENCIA"},
         Forma::IdNoObjeto,
         "ecf_cd_ecf",
         0,
         "insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo) select g, '001',"
         " 'S' || g, 'MARCA', 'MODELO' from generate_series($1::int, $2::int) g",
         "select idecf::bigint, coalesce(idt, 0) > 0, nullif(idt, 0)::bigint from ecf"
         " where idecf between $1 and $2"},
        {"SAT devices",
         "TALVERY_PDV",
         "INCLUIR_SAT_EQUIPAMENTO",
         37000000,
         {"sae_cd_referencia"},
         Forma::IdNoObjeto,
         "sae_cd_sat_equipamento",
         0,
         "insert into sat_equipamento (sae_cd_sat_equipamento, sae_ds_sat_equipamento,"
         " sae_fl_integracaoweb, sae_cd_idt) select g, 'SAT ' || g, 'S', 0"
         " from generate_series($1::int, $2::int) g",
         "select sae_cd_sat_equipamento::bigint, coalesce(sae_cd_idt, 0) > 0,"
         " nullif(sae_cd_idt, 0)::bigint from sat_equipamento"
         " where sae_cd_sat_equipamento between $1 and $2"},
        {"SAT device changes",
         "TALVERY_PDV",
         "ALTERAR_SAT_EQUIPAMENTO",
         44000000,
         {"sae_cd_referencia"},
         Forma::Ret0,
         "",
         0,
         "insert into sat_equipamento (sae_cd_sat_equipamento, sae_ds_sat_equipamento,"
         " sae_fl_integracaoweb, sae_cd_idt) select g, 'SAT ' || g, 'N', g"
         " from generate_series($1::int, $2::int) g",
         "select sae_cd_sat_equipamento::bigint, sae_fl_integracaoweb = 'S', null::bigint"
         " from sat_equipamento where sae_cd_sat_equipamento between $1 and $2"},
        // Terminals whose SAT device changed, all using the first registered device above.
        {"terminal SAT devices",
         "TALVERY_PDV",
         "ALTERAR_PDV_COM_SAT_EQUIPAMENTO",
         45000000,
         {"pdv_cd_pdv"},
         Forma::Ret0,
         "",
         0,
         "insert into pdv (idt, pdv_cd_sat_equipamento, pdv_bl_alterado) select g, 44000000,"
         " true from generate_series($1::int, $2::int) g",
         "select idt::bigint, not pdv_bl_alterado, null::bigint from pdv"
         " where idt between $1 and $2"},
        // A scheduled price change of one product of its own, a day apart, so that each group
        // the step sends names one reference.
        {"price changes",
         "ALTERA_PRECO",
         "INCLUIR",
         38000000,
         {"APP_CD_PRODUTO"},
         Forma::IdNoObjeto,
         "alp_cd_altera_preco",
         0,
         "insert into produtos (codpro, idt, nompro, valvenda) select 'P' || lpad((g -"
         " $1::int)::text, 4, '0'), g, 'Produto', 5 from generate_series($1::int, $2::int) g;"
         "insert into preco_programado (codpro, preco_previsto, situ, data_prevista,"
         " hora_prevista, tipo_previsao) select 'P' || lpad((g - $1::int)::text, 4, '0'), 6,"
         " 'N', date '2025-06-01' + (g - $1::int), '06:00', 'A'"
         " from generate_series($1::int, $2::int) g",
         "select p.idt::bigint, coalesce(pp.idt, 0) > 0, nullif(pp.idt, 0)::bigint"
         " from preco_programado pp join produtos p on p.codpro = pp.codpro"
         " where p.idt between $1 and $2"},
        // Scheduled changes the site carried out, each of its own cloud identifier: all go in
        // one packet as one text member listing the identifiers.
        {"price change confirmations",
         "TALVERY_PDV",
         "ATUALIZA_ALTERA_PRECO",
         49000000,
         {"ALTERACAO"},
         Forma::Ret0,
         "",
         0,
         "insert into preco_programado (idt, situ, vintoraweb, autorizada, preco_previsto,"
         " data_prevista, hora_prevista, tipo_previsao) select g, 'S', 'N', 'S', 6,"
         " '2025-05-01', '06:00', 'A' from generate_series($1::int, $2::int) g",
         "select idt::bigint, vintoraweb = 'S', null::bigint from preco_programado"
         " where idt between $1 and $2"},
        {"TEF brands",
         "ADMINISTRADORA",
         "CONFIGURAR_BANDEIRA_TEF",
         39000000,
         {"ADM_CD_ADMINISTRADORA"},
         Forma::Ret0,
         "",
         0,
         "insert into administradora (idt, codadm, nomadm, bandeira_tef,"
         " bandeira_tef_configurada) select g, g::text, 'Cartao', 'VISA', 'S'"
         " from generate_series($1::int, $2::int) g",
         "select idt::bigint, bandeira_tef_configurada = 'N', null::bigint from administradora"
         " where idt between $1 and $2"},
        {"passwords",
         "TALVERY_PDV",
         "ATUALIZA_SENHA_FUNCIONARIO",
         40000000,
         {"fup_cd_funcionario"},
         Forma::Ret0,
         "",
         0,
         "insert into funcionarios (idt, matr, nome, senha, inativo, fun_ds_integracaoweb)"
         " select g, g::text, 'Frentista', 'x', 'N', 'N' from generate_series($1::int, $2::int) g",
         "select idt::bigint, fun_ds_integracaoweb = 'S', null::bigint from funcionarios"
         " where idt between $1 and $2"},
        {"drivers",
         "TALVERY_PDV",
         "ATUALIZA_CPF_MOTORISTA",
         41000000,
         {"clm_cd_cliente_motorista"},
         Forma::SemVeiculos,
         "",
         0,
         "insert into cliente_motorista (idt, nome, cpf, codigo_cliente, clm_ds_integracaoweb)"
         " select g, 'Motorista', lpad(g::text, 11, '0'), '999', 'N'"
         " from generate_series($1::int, $2::int) g",
         "select idt::bigint, clm_ds_integracaoweb = 'S', null::bigint from cliente_motorista"
         " where idt between $1 and $2"},
        {"meter discontinuities",
         "TALVERY_PDV",
         "INCLUIR_DESCONTINUIDADE_ENCERRANTE",
         42000000,
         {"DEE_CD_REFERENCIA"},
         Forma::Ret0,
         "",
         0,
         "insert into descontinuidade_encerrante (id_descontinuidade, numero_bomba, numero_bico,"
         " data, hora, motivo, encerrante_inicial, encerrante_final, dee_fl_enviado) select g,"
         " '02', '01', '2025-05-23', '07:00:00', 'Queda', 100, 90, 'N'"
         " from generate_series($1::int, $2::int) g",
         "select id_descontinuidade::bigint, dee_fl_enviado = 'S', null::bigint"
         " from descontinuidade_encerrante where id_descontinuidade between $1 and $2"},
        // Devices of the site's other programs, each named by a unique device name: the body
        // carries no local key. The installation's own row is sent again every hour by design
        // and is not counted.
        {"device inventory",
         "TALVERY_PDV",
         "REGISTRO_SISTEMA_DISPOSITIVO",
         43000000,
         {"sidDsDispositivoNome"},
         Forma::IdNoTopo,
         "SID_CD_SISTEMA_DISPOSITIVO",
         0,
         "insert into sistema_dispositivo (sid_cd_codigo, sid_ds_sistema, sid_ds_dispositivo_mac,"
         " sid_ds_dispositivo_nome, sid_bl_integracao) select g, 'Pista', 'MAC' || g, g::text,"
         " false from generate_series($1::int, $2::int) g",
         "select sid_cd_codigo::bigint, coalesce(sid_bl_integracao, false),"
         " sid_cd_sistema_dispositivo::bigint from sistema_dispositivo"
         " where sid_cd_codigo between $1 and $2",
         "dispositivoSistema",
         false,
         true},
    };
    return lista;
}

const Envio& envioDaFuncao(std::string_view funcao) {
    for (const Envio& e : envios()) {
        if (e.funcao == funcao) return e;
    }
    throw std::logic_error("no upload kind for " + std::string(funcao));
}

// A record of an upload packet: its reference, and the text its reference member carried.
struct Registro {
    long long referencia = 0;
    std::string texto;
};

// A till's date (dd/mm/yyyy) as its reference: the days before 22 May 2025.
long long referenciaData(const std::string& data, long long primeiro) {
    if (data.size() != 10) return 0;
    using namespace std::chrono;
    const year_month_day dia{year(std::stoi(data.substr(6, 4))),
                             month(static_cast<unsigned>(std::stoi(data.substr(3, 2)))),
                             day(static_cast<unsigned>(std::stoi(data.substr(0, 2))))};
    const sys_days ultimoDia = year{2025} / May / 22;
    return primeiro + (ultimoDia - sys_days(dia)).count();
}

// The references a packet of the kind carries: one per record, the sales packet an array.
std::vector<Registro> registros(const Envio& envio, const std::string& corpo) {
    std::vector<Registro> lista;
    const json::Value v = json::parse(corpo);
    const auto ler = [&](const json::Value& item) {
        const json::Value* raiz = *envio.raiz ? item.find(envio.raiz) : &item;
        if (!raiz) return;
        for (const char* membro : envio.membros) {
            const json::Value* m = raiz->findIgnoreCase(membro);
            if (!m) continue;
            const std::string texto = m->text();
            if (std::string_view(membro) == "CAI_DT_MOVIMENTO") {
                lista.push_back({referenciaData(texto, envio.primeiro), texto});
                return;
            }
            // A text of several references, comma separated, is a record each.
            std::vector<Registro> deste;
            for (std::size_t de = 0; de <= texto.size();) {
                const std::size_t ate = std::min(texto.find(',', de), texto.size());
                long long ref = 0;
                const char* fim = texto.data() + ate;
                if (std::from_chars(texto.data() + de, fim, ref).ptr != fim || ate == de) {
                    return;  // a record no row of the harness made (the installation's own device)
                }
                deste.push_back({ref, texto.substr(de, ate - de)});
                de = ate + 1;
            }
            lista.insert(lista.end(), deste.begin(), deste.end());
            return;
        }
    };
    if (v.isArray()) {
        for (const json::Value& item : v.items()) ler(item);
    } else {
        ler(v);
    }
    return lista;
}

// The reply that accepts `aceitos` (indexes into `registros`) and nothing else.
std::string respostaAceite(const Envio& envio, const std::vector<Registro>& lista,
                           const std::vector<bool>& aceitos, std::mt19937& rng) {
    const auto id = [&](std::size_t i) { return lista[i].referencia + envio.deslocamentoId; };
    json::Value resposta = json::Value::object();
    resposta.add("RET", json::Value::number(std::int64_t{0}));
    switch (envio.forma) {
        case Forma::Ret0:
            break;
        case Forma::Vendas: {
            json::Value vendas = json::Value::array();
            for (std::size_t i = 0; i < lista.size(); ++i) {
                // A sale left out of the reply, or listed without an identifier.
                if (!aceitos[i] && std::bernoulli_distribution(0.5)(rng)) continue;
                json::Value venda = json::Value::object();
                venda.add("VEN_DS_REFERENCIA", json::Value::string(lista[i].texto));
                venda.add("VEN_CD_VENDA",
                          json::Value::number(std::int64_t{aceitos[i] ? id(i) : 0}));
                venda.add("VEN_FL_CANCELADA", json::Value::string("N"));
                vendas.push(std::move(venda));
            }
            resposta.add("OBJ", std::move(vendas));
            break;
        }
        case Forma::IdNoObjeto: {
            json::Value obj = json::Value::object();
            if (!lista.empty() && aceitos[0]) {
                obj.add(envio.membroId, json::Value::number(std::int64_t{id(0)}));
            }
            resposta.add("OBJ", std::move(obj));
            break;
        }
        case Forma::IdNoTopo:
            if (!lista.empty() && aceitos[0]) {
                resposta.add(envio.membroId, json::Value::number(std::int64_t{id(0)}));
            }
            break;
        case Forma::SemVeiculos:
            resposta.add("VEICULO", json::Value::array());
            resposta.add("VEICULO_MOTORISTA", json::Value::array());
            break;
    }
    return json::write(resposta);
}

// The cloud's list of unused customer vouchers: those of the numbers given, each its number as
// its identifier and sequence, of value 10 and unit 1, as the harness's vouchers are made.
Reply listaDeVales(const std::set<long long>& numeros) {
    json::Value lista = json::Value::array();
    for (const long long n : numeros) {
        json::Value v = json::Value::object();
        v.add("val_cd_vale", json::Value::number(std::int64_t{n}));
        v.add("val_vl_vale", json::Value::number(std::int64_t{10}));
        v.add("val_fl_tipo", json::Value::string("P"));
        v.add("val_cd_unidade_negocio", json::Value::number(std::int64_t{1}));
        v.add("val_cd_sequencia", json::Value::number(std::int64_t{n}));
        v.add("numero", json::Value::number(std::int64_t{n}));
        lista.push(std::move(v));
    }
    json::Value resposta = json::Value::object();
    resposta.add("RET", json::Value::number(std::int64_t{0}));
    resposta.add("OBJ", std::move(lista));
    return Reply::json(json::write(resposta));
}

// Only where a reply can accept less than it was sent: some sales of a packet, or a record
// without its cloud identifier.
bool aceitaParte(const Envio& envio) {
    return envio.forma == Forma::Vendas || envio.forma == Forma::IdNoObjeto ||
           (envio.forma == Forma::IdNoTopo && envio.semIdRecusa);
}

class FaultHarness : public CycleTest {
  protected:
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
        // The columns the site's other programs add, which the sales steps read.
        conn_.exec(std::string(schema::siteAdditions()));
        // A login of the harness's own: the cycle gives the role postgres a password of its
        // own, and a restart cuts every session. Roles outlive a test's database: a second test
        // of the same run finds it there.
        conn_.exec(
            "do $$ begin if not exists (select 1 from pg_roles where rolname = 'talvery_harness')"
            " then create role talvery_harness superuser login password 'harness'; end if; end $$");
        harness_ = params_;
        harness_.user = "talvery_harness";
        harness_.password = "harness";
        conn_.exec(
            "insert into pdv (idt, codpdv) values (31, '01');"
            "insert into funcionarios (idt, matr) values (70, '700');"
            "insert into produtos (codpro, idt) values ('00001', 301);"
            "insert into tanques (codtan, idt) values ('01', 51);"
            // The one account safe withdrawals leave from, and the safe they go to.
            "insert into conta (con_cd_conta, con_ds_conta, con_ds_referencia,"
            " con_bl_transf_saque, con_cd_conta_dest_saque) values (1, 'Caixa', '001', true, 2),"
            " (2, 'Cofre', '002', false, null);"
            "insert into prazos (codpra, idt, tpprazo) values ('001', 901, 'DINHEIRO');"
            "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt, fechado,"
            " integracaoweb, matricula, cai_ts_abertura) values (1, '2025-05-23', '1', '01',"
            " 601, 'N', 'N', '700', '2025-05-23 06:00:00')");
    }

    void TearDown() override {
        for (std::thread& t : assassinos_) {
            if (t.joinable()) t.join();
        }
        reconectar();
        CycleTest::TearDown();
    }

    // After a restart the session is gone, which only a statement shows.
    void reconectar() {
        try {
            conn_.exec("select 1");
        } catch (const std::exception&) {
            conn_ = db::Connection(harness_);
        }
    }

    static std::string comFaixa(std::string sql, long long de, long long ate) {
        for (const auto& [marca, valor] :
             {std::pair<std::string, long long>{"$1", de}, {"$2", ate}}) {
            for (auto p = sql.find(marca); p != std::string::npos; p = sql.find(marca, p)) {
                sql.replace(p, marca.size(), std::to_string(valor));
            }
        }
        return sql;
    }

    // The sales go several to a packet, so their faults need more of them.
    int linhasDe(const Envio& e) const { return e.forma == Forma::Vendas ? 4 * linhas_ : linhas_; }
    long long ultimo(const Envio& e) const { return e.primeiro + linhasDe(e) - 1; }

    void semear() {
        for (const Envio& e : envios()) {
            if (!e.semente.empty()) conn_.exec(comFaixa(e.semente, e.primeiro, ultimo(e)));
        }
    }

    const Envio* envioDe(long long ref, const std::string& funcao) const {
        for (const Envio& e : envios()) {
            if (e.funcao == funcao && ref >= e.primeiro && ref <= ultimo(e)) {
                return &e;
            }
        }
        return nullptr;
    }

    // The customer vouchers the cloud holds, as the reconciliation asks for them.
    Reply valesGerados() {
        std::lock_guard lock(mutex_);
        const Envio& vales = envioDaFuncao("INCLUIR_VALE");
        std::set<long long> aceitos;
        for (long long ref = vales.primeiro; ref <= ultimo(vales); ++ref) {
            if (aceitas_.count(ref)) aceitos.insert(ref);
        }
        return listaDeVales(aceitos);
    }

    Reply responder(const std::string& funcao, const standin::ReceivedRequest& pedido) {
        std::lock_guard lock(mutex_);
        std::vector<Registro> lista;
        const Envio* envio = nullptr;
        for (const Envio& e : envios()) {
            if (e.funcao != funcao) continue;
            lista = registros(e, pedido.body);
            if (!lista.empty()) break;
        }
        if (!lista.empty()) envio = envioDe(lista.front().referencia, funcao);
        if (envio == nullptr) return Reply::json(R"({"RET":0})");
        ++pacotes_[envio->nome];
        maiorPacote_[envio->nome] = std::max(maiorPacote_[envio->nome], lista.size());

        std::vector<bool> todos(lista.size(), true);
        const auto aceitar = [&](const std::vector<bool>& quais, std::optional<Falha> perda) {
            // A request still in flight when the service was killed: its acceptance is lost.
            if (morto_ && !perda) {
                perda = mortePor_;
                aceitesPerdidos_[static_cast<std::size_t>(*perda)] +=
                    std::count(quais.begin(), quais.end(), true);
            }
            ultimoAceite_.clear();
            for (std::size_t i = 0; i < lista.size(); ++i) {
                if (!quais[i]) continue;
                const long long ref = lista[i].referencia;
                if (++aceitas_[ref] == 1) {
                    ++aceitosUmaVez_[envio->nome];
                } else if (const auto p = perdaDe_.find(ref); p != perdaDe_.end()) {
                    // Sent again because the previous acceptance was lost.
                    ++duplicadasPor_[static_cast<std::size_t>(p->second)];
                    perdaDe_.erase(p);
                } else {
                    std::printf("duplicate without a lost acceptance: %s %lld\n", envio->nome, ref);
                    ++duplicadasSemPerda_;
                }
                ultimoAceite_.push_back(ref);
                if (perda) perdaDe_[ref] = *perda;
            }
            return Reply::json(respostaAceite(*envio, lista, quais, rng_));
        };
        const auto marcar = [&](Falha f) {
            for (const Registro& r : lista) {
                ultima_[r.referencia] = f;
                atingidas_[static_cast<std::size_t>(f)].insert(r.referencia);
            }
        };
        if (rajada_ > 0) {
            --rajada_;
            marcar(Falha::Burst5xx);
            return Reply::json(R"({"RET":0})", rajada_ == 1 ? 502 : 503);
        }
        // The request of a service already killed: the fault is spent on nobody.
        if (morto_) return aceitar(todos, std::nullopt);
        if (aceitosUmaVez_[envio->nome] < linhasDe(*envio)) adotarCotas(*envio);
        auto& cota = cotas_[envio->nome];
        std::vector<Falha> abertas;
        for (std::size_t k = 0; k < kFalhas; ++k) {
            if (cota[k] > 0) abertas.push_back(static_cast<Falha>(k));
        }
        // Every other request fails, and every one once the faults left to this kind would
        // outlast its records never yet accepted: none of its faults is left over.
        long long restantes = 0;
        for (const int c : cota) restantes += c;
        const long long pacotesPendentes = (linhasDe(*envio) - aceitosUmaVez_[envio->nome] +
                                            static_cast<long long>(lista.size()) - 1) /
                                           static_cast<long long>(lista.size());
        const double chance = restantes >= pacotesPendentes ? 1.0 : 0.5;
        if (abertas.empty() || !std::bernoulli_distribution(chance)(rng_)) {
            return aceitar(todos, std::nullopt);
        }
        const Falha f =
            abertas[std::uniform_int_distribution<std::size_t>(0, abertas.size() - 1)(rng_)];
        ++injetadas_[static_cast<std::size_t>(f)];
        --cota[static_cast<std::size_t>(f)];
        marcar(f);
        if (perdeAceite(f) && !mataDepois(f)) {
            aceitesPerdidos_[static_cast<std::size_t>(f)] += lista.size();
        }
        const Reply aceite = Reply::json(R"({"RET":0})");
        switch (f) {
            case Falha::CloseBeforeReading:
                return Reply(aceite).failing(Fault::CloseBeforeReading);
            case Falha::CloseWithoutReply:
                return Reply(aceite).failing(Fault::CloseWithoutReply);
            case Falha::CloseMidBody:
                return Reply(aceite).failing(Fault::CloseMidBody);
            case Falha::TruncatedGzip:
                return Reply(aceite).gzipped().failing(Fault::TruncatedGzip);
            case Falha::BrokenGzip:
                return Reply(aceite).gzipped().failing(Fault::BrokenGzip);
            case Falha::NotJson:
                return Reply(aceite).failing(Fault::NotJson);
            case Falha::Burst5xx:
                rajada_ = 2;
                return Reply::json(R"({"RET":0})", 500);
            case Falha::Slow:
                return aceitar(todos, f).delayed(kAtrasoLento);
            case Falha::Refused:
                return Reply::json(R"({"RET":1,"MSG":"Recusado"})");
            case Falha::Partial: {
                // At least one record of a packet of several is accepted, never all of them.
                std::vector<bool> alguns(lista.size(), false);
                if (lista.size() > 1) {
                    for (std::size_t i = 0; i < lista.size(); ++i) {
                        alguns[i] = std::bernoulli_distribution(0.5)(rng_);
                    }
                    alguns[std::uniform_int_distribution<std::size_t>(0, lista.size() - 1)(rng_)] =
                        true;
                    alguns[std::uniform_int_distribution<std::size_t>(0, lista.size() - 1)(rng_)] =
                        false;
                }
                ++parciais_[envio->nome];
                return aceitar(alguns, std::nullopt);
            }
            case Falha::KillBeforeReply:
                ::kill(servico_.load(), SIGKILL);
                morto_ = true;
                mortePor_ = f;
                return Reply::json(R"({"RET":1})", 500);
            case Falha::KillAfterAccept:
            case Falha::KillLater: {
                // The kill lands after the reply left: soon, while the service reads it, judges
                // it or commits the mark; or later, between rows, in a selection or in the
                // next request. Whatever acceptance is then on its way is the one the kill may
                // lose: this packet's, or the latest one's when the service already marked
                // this one.
                agendarMorte(f, [this, f] {
                    morto_ = true;
                    mortePor_ = f;
                    for (const long long ref : ultimoAceite_) {
                        perdaDe_[ref] = f;
                        ++aceitesPerdidos_[static_cast<std::size_t>(f)];
                    }
                });
                return aceitar(todos, std::nullopt);
            }
            case Falha::RestartAfterAccept: {
                const auto antes = std::chrono::steady_clock::now();
                cluster().restart();
                reinicioMaisLongo_ = std::max(reinicioMaisLongo_,
                                              std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::steady_clock::now() - antes));
                return aceitar(todos, f);
            }
            case Falha::Count:
                break;
        }
        return aceitar(todos, std::nullopt);
    }

    // Kills the running start a moment after a reply leaves: within a millisecond for
    // KillAfterAccept, up to a few rows or a selection later for KillLater. `morte` runs under
    // the lock once the kill landed, not when that start already ended.
    void agendarMorte(Falha f, std::function<void()> morte = {}) {
        const pid_t alvo = servico_.load();
        const auto ate = f == Falha::KillAfterAccept ? kMorteLogo : kMorteMaisTarde;
        const auto espera = std::chrono::microseconds(
            std::uniform_int_distribution<long long>(0, ate.count())(rng_));
        assassinos_.emplace_back([this, alvo, espera, morte = std::move(morte)] {
            std::this_thread::sleep_for(espera);
            std::lock_guard trava(mutex_);
            if (alvo <= 0 || servico_.load() != alvo) return;
            ::kill(alvo, SIGKILL);
            if (morte) morte();
        });
    }

    // The faults of every kind dealt out over the upload kinds that can take them, in turn
    // from a seeded start, so that the steps late in the cycle get theirs too.
    void distribuirCotas() {
        std::size_t vez = std::uniform_int_distribution<std::size_t>(0, envios().size() - 1)(rng_);
        for (std::size_t k = 0; k < kFalhas; ++k) {
            std::vector<const Envio*> aptos;
            for (const Envio& e : envios()) {
                if (static_cast<Falha>(k) != Falha::Partial || aceitaParte(e)) aptos.push_back(&e);
            }
            for (int i = 0; i < alvo_; ++i) ++cotas_[aptos[vez++ % aptos.size()]->nome][k];
        }
    }

    // The faults left to kinds whose records were all accepted pass to `envio`, which still has
    // some never accepted: a kind whose one packet takes every pending row (the withdrawal
    // removals, SAT receipts) can be done before its faults are.
    void adotarCotas(const Envio& envio) {
        auto& para = cotas_[envio.nome];
        for (const Envio& outro : envios()) {
            if (&outro == &envio || aceitosUmaVez_[outro.nome] < linhasDe(outro)) continue;
            auto& de = cotas_[outro.nome];
            for (std::size_t k = 0; k < kFalhas; ++k) {
                if (static_cast<Falha>(k) == Falha::Partial && !aceitaParte(envio)) continue;
                para[k] += std::exchange(de[k], 0);
            }
        }
    }

    int pendentes() {
        reconectar();
        int n = 0;
        for (const Envio& e : envios()) {
            n += std::stoi(scalar("select count(*) from (" +
                                  comFaixa(e.estado, e.primeiro, ultimo(e)) +
                                  ") e (ref, marcada, id) where not e.marcada"));
        }
        return n;
    }

    // Pending rows once the database answers again, a restart under way given time to end.
    int pendentesDepois() {
        for (int tentativa = 0;; ++tentativa) {
            if (auto n = pendentesAgora()) return *n;
            if (tentativa == 100) return pendentes();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // Pending rows, or nothing while the database cannot tell (a restart under way).
    std::optional<int> pendentesAgora() {
        try {
            return pendentes();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // One start of the service as the service manager makes it: this program in its service
    // role, which runs cycles until it ends; stopped once nothing is pending (the rows of every
    // upload kind, or what `restantes` counts), killed when it hangs for a minute.
    void umaExecucao(const std::function<std::optional<int>()>& restantes = {}) {
        const std::string raizTexto = raiz.path().string();
        const std::string saida = (raiz.path() / "servico.out").string();
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::freopen(saida.c_str(), "a", stdout);
            std::freopen(saida.c_str(), "a", stderr);
            ::execl("/proc/self/exe", "fault_harness", "--servico", raizTexto.c_str(), nullptr);
            ::_exit(127);
        }
        ASSERT_GT(pid, 0);
        {
            std::lock_guard lock(mutex_);
            servico_ = pid;
            morto_ = false;
        }
        int status = 0;
        const auto inicio = std::chrono::steady_clock::now();
        auto proximaConsulta = inicio;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            const auto agora = std::chrono::steady_clock::now();
            if (agora > inicio + std::chrono::seconds(60)) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                ++travadas_;
                break;
            }
            if (agora >= proximaConsulta) {
                proximaConsulta = agora + std::chrono::milliseconds(200);
                if ((restantes ? restantes() : pendentesAgora()) == 0) {
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, &status, 0);
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        servico_ = 0;
    }

    db::ConnectionParams harness_;
    std::mutex mutex_;
    std::mt19937 rng_;
    int alvo_ = 0;
    int linhas_ = 0;
    int rajada_ = 0;
    std::array<int, kFalhas> injetadas_{};
    std::array<int, kFalhas> aceitesPerdidos_{};
    std::array<std::set<long long>, kFalhas> atingidas_{};
    std::map<long long, int> aceitas_;
    std::map<long long, Falha> ultima_;
    // The fault that lost the row's latest acceptance, until the row is accepted again.
    std::map<long long, Falha> perdaDe_;
    std::array<int, kFalhas> duplicadasPor_{};  // acceptances again after one lost by the fault
    int duplicadasSemPerda_ = 0;
    std::map<std::string, int> parciais_;
    std::map<std::string, long long> aceitosUmaVez_;         // records accepted at least once
    std::map<std::string, std::array<int, kFalhas>> cotas_;  // faults still to inject
    std::map<std::string, int> pacotes_;
    std::map<std::string, std::size_t> maiorPacote_;
    std::atomic<pid_t> servico_{0};
    bool morto_ = false;                       // the running start was killed after an acceptance
    Falha mortePor_ = Falha::KillAfterAccept;  // the fault that killed it
    std::chrono::milliseconds reinicioMaisLongo_{0};
    std::vector<long long> ultimoAceite_;  // the records the latest accepting reply accepted
    std::vector<std::thread> assassinos_;  // the kills that follow an acceptance
    int travadas_ = 0;
};

TEST_F(FaultHarness, TheUploadsLoseNothingUnderFaults) {
    const std::uint32_t semente = seed();
    alvo_ = faultsPerKind();
    rng_.seed(semente);
    std::printf("fault harness: seed %u (TALVERY_FAULTS_SEED), %d faults per kind\n", semente,
                alvo_);
    const int kinds = static_cast<int>(envios().size());
    // Twice the faults an upload kind takes: a fault hits every other request.
    linhas_ = static_cast<int>(kFalhas) * alvo_ * 2 / kinds + 5;
    semear();
    // One till per terminal, day and shift, as at a site: the cash documents and the sales
    // find their till by those three.
    ASSERT_EQ(scalar("select count(*) from (select 1 from fechacaixa group by dtmov, turno,"
                     " codpdv having count(*) > 1) d"),
              "0");
    distribuirCotas();
    std::set<std::pair<std::string, std::string>> rotas;
    for (const Envio& e : envios()) rotas.insert({e.rotina, e.funcao});
    for (const auto& [rotina, funcao] : rotas) {
        standin.routine(rotina, funcao, [this, f = funcao](const standin::ReceivedRequest& r) {
            return responder(f, r);
        });
    }
    standin.routine("VALE", "CONSULTAR_GERADO",
                    [this](const standin::ReceivedRequest&) { return valesGerados(); });

    const auto comeco = std::chrono::steady_clock::now();
    const int limiteExecucoes = static_cast<int>(kFalhas) * alvo_ * 3 + 20;
    int execucoes = 0;
    while (execucoes < limiteExecucoes && pendentesDepois() > 0) {
        umaExecucao();
        ++execucoes;
    }
    for (std::thread& t : assassinos_) t.join();
    const auto segundos =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - comeco)
            .count();

    // The site's rows against the cloud's record.
    pendentesDepois();
    std::lock_guard lock(mutex_);
    // lost, marked, deleted, duplicates, stuck; per fault kind (the last that hit the row)
    std::array<std::array<int, 5>, kFalhas + 1> figuras{};
    std::map<std::string, std::array<int, 6>> porEnvio;  // rows, accepted, marked, dup, stuck
    int perdidas = 0, marcadasSemAceite = 0, apagadas = 0, duplicadas = 0, presas = 0;
    for (const Envio& e : envios()) {
        const auto r =
            conn_.exec("select g, e.marcada, e.id from generate_series(" +
                       std::to_string(e.primeiro) + "::bigint, " + std::to_string(ultimo(e)) +
                       "::bigint) g left join (" + comFaixa(e.estado, e.primeiro, ultimo(e)) +
                       ") e (ref, marcada, id) on e.ref = g order by g");
        auto& linha = porEnvio[e.nome];
        for (int i = 0; i < r.rows(); ++i) {
            const long long ref = r.getInt64(i, 0);
            const bool ausente = r.isNull(i, 1);
            const bool marcada = ausente ? e.apagaAoAceitar : r.getBool(i, 1);
            const int aceitas = aceitas_.count(ref) ? aceitas_[ref] : 0;
            const std::size_t k =
                ultima_.count(ref) ? static_cast<std::size_t>(ultima_[ref]) : kFalhas;
            ++linha[0];
            if (aceitas > 0) ++linha[1];
            if (marcada) ++linha[2];
            if (aceitas == 0 && (marcada || ausente)) ++figuras[k][0], ++perdidas;
            // Marked without any acceptance, or under an identifier the cloud never gave it.
            const bool outroId = marcada && !ausente && !r.isNull(i, 2) &&
                                 r.getInt64(i, 2) != ref + e.deslocamentoId;
            if (outroId) {
                std::printf("marked under another identifier: %s %lld as %lld\n", e.nome, ref,
                            static_cast<long long>(r.getInt64(i, 2)));
            }
            if ((aceitas == 0 && marcada && !ausente) || outroId) {
                ++figuras[k][1], ++marcadasSemAceite;
            }
            // Gone without the acceptance that removes it.
            if (ausente && (!e.apagaAoAceitar || aceitas == 0)) ++figuras[k][2], ++apagadas;
            if (aceitas > 1) {
                duplicadas += aceitas - 1;
                linha[3] += aceitas - 1;
            }
            if (!ausente && !marcada) ++figuras[k][4], ++presas, ++linha[4];
        }
        linha[5] = parciais_[e.nome];
    }
    int total = 0;
    for (const Envio& e : envios()) total += linhasDe(e);
    // The sales' items and payments travel inside their packets and stay as they were.
    const Envio& vendas = envioDaFuncao("VENDA_INCLUIR_NOVO");
    const std::string dasVendas = " where pedido ~ '^[0-9]{8}$' and pedido::bigint between " +
                                  std::to_string(vendas.primeiro) + " and " +
                                  std::to_string(ultimo(vendas));
    const int itens = std::stoi(scalar("select count(*) from itemped" + dasVendas));
    const int pagamentos = std::stoi(scalar("select count(*) from formaspagrecebida" + dasVendas));
    std::printf("%-32s %8s %6s %5s %6s %7s %10s %10s %5s\n", "fault", "injected", "rows", "lost",
                "marked", "deleted", "duplicates", "acc. lost", "stuck");
    int aceitesPerdidos = 0;
    for (std::size_t k = 0; k <= kFalhas; ++k) {
        const bool nenhuma = k == kFalhas;
        if (!nenhuma) aceitesPerdidos += aceitesPerdidos_[k];
        std::printf("%-32s %8d %6zu %5d %6d %7d %10d %10d %5d\n",
                    nenhuma ? "(no fault)" : kNomes[k], nenhuma ? 0 : injetadas_[k],
                    nenhuma ? 0 : atingidas_[k].size(), figuras[k][0], figuras[k][1], figuras[k][2],
                    nenhuma ? duplicadasSemPerda_ : duplicadasPor_[k],
                    nenhuma ? 0 : aceitesPerdidos_[k], figuras[k][4]);
    }
    std::printf("\n%-26s %6s %8s %6s %10s %5s %8s %8s %8s\n", "upload", "rows", "accepted",
                "marked", "duplicates", "stuck", "partial", "packets", "largest");
    for (const Envio& e : envios()) {
        const auto& l = porEnvio[e.nome];
        std::printf("%-26s %6d %8d %6d %10d %5d %8d %8d %8zu\n", e.nome, l[0], l[1], l[2], l[3],
                    l[4], l[5], pacotes_[e.nome], maiorPacote_[e.nome]);
    }
    std::printf(
        "rows %d, service starts %d (bound %d), hung starts %d, longest restart %lld ms, %lld s\n",
        total, execucoes, limiteExecucoes, travadas_,
        static_cast<long long>(reinicioMaisLongo_.count()), static_cast<long long>(segundos));

    if (std::getenv("TALVERY_FAULTS_LOG")) {
        const std::string log = logText() + lerArquivo(raiz.path() / "servico.out");
        std::fwrite(log.data(), 1, log.size(), stdout);
    }
    std::printf("sale items kept %d of %d, payments kept %d of %d\n", itens, linhasDe(vendas),
                pagamentos, linhasDe(vendas));
    EXPECT_EQ(itens, linhasDe(vendas));
    EXPECT_EQ(pagamentos, linhasDe(vendas));
    EXPECT_EQ(perdidas, 0);
    EXPECT_EQ(marcadasSemAceite, 0);
    EXPECT_EQ(apagadas, 0);
    EXPECT_LE(duplicadas, aceitesPerdidos);
    // Each acceptance again follows one the fault lost, never more than it lost.
    EXPECT_EQ(duplicadasSemPerda_, 0);
    for (std::size_t k = 0; k < kFalhas; ++k) {
        EXPECT_LE(duplicadasPor_[k], aceitesPerdidos_[k]) << kNomes[k];
    }
    EXPECT_EQ(presas, 0) << "rows still pending at the start bound";
    for (std::size_t k = 0; k < kFalhas; ++k) EXPECT_GT(injetadas_[k], 0) << kNomes[k];
}

// The tills to register with everything that names them: a sale already sent (the listing
// under the till's own operator, 700), a pre-paid credit of an employee the site does not know
// (a listing that names nobody), a customer voucher, an employee voucher, and a sale, a
// calibration and a stand-alone card receipt still to send. Till r is of 22 May 2025 less r
// days; its cloud identifier is kIdCaixaOperador + r, the rows that name it carry r in their
// number, code or observation.
constexpr long long kIdCaixaOperador = 8000000;
constexpr long long kValeOperador = 9100000;
constexpr long long kValeFuncionarioOperador = 9200000;
constexpr long long kPrePagoOperador = 9300000;
constexpr long long kVendaOperador = 9400000;
constexpr long long kAfericaoOperador = 9500000;
constexpr long long kCartaoOperador = 9600000;

std::string sementeOperador(int rodadas) {
    const std::string g = " from generate_series(0, " + std::to_string(rodadas - 1) + ") g";
    const std::string dia = "date '2025-05-22' - g";
    return "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, fechado, integracaoweb,"
           " matricula, cai_ts_abertura) select 7000000 + g, " + dia + ", '1', '01', 'N', 'N',"
           " '700', " + dia + " + time '06:00'" + g + ";"
           "insert into pedido (codi, ven_ds_modelo, cupom, dtem, turno, pdv, integracaoweb,"
           " ven_fl_pedido_finalizado, valortotal, hsmov) select 'R' || lpad(g::text, 7, '0'),"
           " '02', '0', " + dia + ", '1', '01', 'S', 'S', 0, '10:00:00'" + g + ";"
           "insert into pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago,"
           " pre_cd_cliente, pre_cd_funcionario, pre_dt_movimento, pre_ds_turno, pre_ds_pdv,"
           " pre_ds_integracaoweb, pre_tx_obs) select " + std::to_string(kPrePagoOperador) +
           " + g, " + dia + " + time '10:00', 50, 40, 999, " + dia + ", '1', '01', 'N', g::text" +
           g + ";"
           "insert into creditoscliente (numero_vale, valor, val_fl_tipo, integracaoweb,"
           " val_cd_sequencia, val_cd_unidade_negocio, movtogerado, turnogerado, pdvgerado,"
           " funcgerado) select " + std::to_string(kValeOperador) + " + g, 10, 'P', 'N', " +
           std::to_string(kValeOperador) + " + g, 1, " + dia + ", '1', '01', '700'" + g + ";"
           "insert into vale_funcionario (vlf_codigo, vlf_numero, vlf_funcionario,"
           " vlf_funcionario_gerador, vlf_data, vlf_valor, vlf_descricao, vlf_pdv, vlf_turno,"
           " vlf_integracaoweb) select " + std::to_string(kValeFuncionarioOperador) + " + g, " +
           std::to_string(kValeFuncionarioOperador) + " + g, '700', '700', " + dia +
           ", 30, 'Adiantamento', '01', '1', 'N'" + g + ";"
           "insert into pedido (codi, ven_ds_modelo, cupom, dtem, turno, pdv, integracaoweb,"
           " ven_fl_pedido_finalizado, valortotal, hsmov, ven_ts_venda) select (" +
           std::to_string(kVendaOperador) + " + g)::text, '02', '0', " + dia +
           ", '1', '01', 'N', 'S', 0, '11:00:00', " + dia + " + time '11:00'" + g + ";"
           "insert into abastecimentos (controle, bomba, tanque, codpro, litros, total, pu,"
           " string_full, data, hora, imprimiu, vintoraweb, encerrante) select " +
           std::to_string(kAfericaoOperador) + " + g, '02', '01', '00017', 20, 100, 5,"
           " 'A;' || g, " + dia + ", '08:30:00', 'A', 'S', 1000" + g + ";"
           "insert into afericao (afe_cd_id, afe_cd_abastecimento, afe_vl_encerrante,"
           " afe_vl_litros, afe_vl_quantidade_aferida, afe_ds_operador, afe_ds_codbomba,"
           " afe_dt_datafiscal, afe_dt_datamovimento, afe_ds_pdv, afe_ds_turno, afe_fl_enviado)"
           " select " + std::to_string(kAfericaoOperador) + " + g, " +
           std::to_string(kAfericaoOperador) + " + g, 1000, 20, 2.5, '700', '02', " + dia + ", " +
           dia + ", '01', '1', 'N'" + g + ";"
           "insert into cartes (controle, movto, pdv, turno, matricula, valor, car_fl_enviado,"
           " car_bl_lancamento_avulso) select " + std::to_string(kCartaoOperador) + " + g, " +
           dia + ", '01', 1, '700', 25, 'N', true" + g;
}

// The faults a till's first registrations meet: unreadable or cut replies, a refusal, and the
// service killed before the reply or after the cloud registered the till.
constexpr std::array<Falha, 6> kFalhasOperador = {Falha::NotJson,         Falha::CloseMidBody,
                                                  Falha::Refused,         Falha::KillBeforeReply,
                                                  Falha::KillAfterAccept, Falha::KillLater};

TEST_F(FaultHarness, ATillKeepsItsOperatorAndNothingGoesUpWithoutItsTill) {
    const std::uint32_t semente = seed();
    rng_.seed(semente);
    const int rodadas = static_cast<int>(kFalhasOperador.size()) * faultsPerKind();
    std::printf("fault harness, till operators: seed %u, %d tills\n", semente, rodadas);
    conn_.exec(sementeOperador(rodadas));

    std::map<int, int> pedidos;  // registration requests per till
    std::array<int, kFalhas> injetadas{};
    std::set<long long> valesAceitos;
    // Till r from its business date: the days before 22 May 2025.
    const auto rodada = [](const json::Value& pacote) {
        const json::Value* dia = pacote.find("CAI_DT_MOVIMENTO");
        return dia ? static_cast<int>(referenciaData(dia->text(), 0)) : -1;
    };
    standin.routine("TALVERY_PDV", "CAIXA_INCLUIR", [&](const standin::ReceivedRequest& pedido) {
        std::lock_guard lock(mutex_);
        const int r = rodada(json::parse(pedido.body));
        const Reply aceite = Reply::json(R"({"RET":0,"OBJ":{"CAI_CD_CAIXA":)" +
                                         std::to_string(kIdCaixaOperador + r) + "}}");
        if (r < 0 || r >= rodadas) return aceite;
        const Falha f = kFalhasOperador[static_cast<std::size_t>(r) % kFalhasOperador.size()];
        // A kill meets the first request; a reply fault the first two, so that the till stays
        // unregistered through the cycle whatever it is listed for.
        if (++pedidos[r] > (mataDepois(f) || f == Falha::KillBeforeReply ? 1 : 2)) return aceite;
        ++injetadas[static_cast<std::size_t>(f)];
        switch (f) {
            case Falha::NotJson:
                return Reply(aceite).failing(Fault::NotJson);
            case Falha::CloseMidBody:
                return Reply(aceite).failing(Fault::CloseMidBody);
            case Falha::KillBeforeReply:
                if (const pid_t alvo = servico_.load(); alvo > 0) ::kill(alvo, SIGKILL);
                return Reply::json(R"({"RET":1})", 500);
            case Falha::KillAfterAccept:
            case Falha::KillLater: {
                agendarMorte(f);
                return aceite;
            }
            default:
                return Reply::json(R"({"RET":1,"MSG":"Recusado"})");
        }
    });
    standin.routine("TALVERY_PDV", "INCLUIR_VALE", [&](const standin::ReceivedRequest& pedido) {
        std::lock_guard lock(mutex_);
        const json::Value pacote = json::parse(pedido.body);
        const json::Value* numero = pacote.find("VAL_CD_REFERENCIA");
        if (numero) valesAceitos.insert(std::stoll(numero->text()));
        return Reply::json(R"({"RET":0,"VAL_CD_VALE":)" + (numero ? numero->text() : "0") + "}");
    });
    // The cloud's unused vouchers are those it took, as the site holds them.
    standin.routine("VALE", "CONSULTAR_GERADO", [&](const standin::ReceivedRequest&) {
        std::lock_guard lock(mutex_);
        return listaDeVales(valesAceitos);
    });
    standin.routine("CARTAO", "INCLUIR", Reply::json(R"({"RET":0,"OBJ":{}})"));

    const std::string faixa = " between 0 and " + std::to_string(rodadas - 1);
    const auto restantes = [&]() -> std::optional<int> {
        try {
            reconectar();
            return std::stoi(scalar(
                "select (select count(*) from fechacaixa where cai_cd_caixa - 7000000" + faixa +
                " and idt is null) + (select count(*) from creditoscliente where numero_vale - " +
                std::to_string(kValeOperador) + faixa +
                " and integracaoweb <> 'S') + (select count(*) from vale_funcionario"
                " where vlf_numero - " + std::to_string(kValeFuncionarioOperador) + faixa +
                " and vlf_integracaoweb <> 'S') + (select count(*) from pre_pago"
                " where pre_cd_pre_pago - " + std::to_string(kPrePagoOperador) + faixa +
                " and pre_ds_integracaoweb <> 'S') + (select count(*) from pedido"
                " where codi ~ '^[0-9]+$' and codi::bigint - " + std::to_string(kVendaOperador) +
                faixa + " and integracaoweb <> 'S') + (select count(*) from afericao"
                " where afe_cd_id - " + std::to_string(kAfericaoOperador) + faixa +
                " and afe_fl_enviado <> 'S') + (select count(*) from cartes where controle - " +
                std::to_string(kCartaoOperador) + faixa + " and car_fl_enviado <> 'S')"));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    const int limite = rodadas * 3 + 20;
    int execucoes = 0;
    while (execucoes < limite && restantes() != 0) {
        umaExecucao(restantes);
        ++execucoes;
    }
    for (std::thread& t : assassinos_) t.join();
    assassinos_.clear();
    reconectar();
    std::printf("service starts %d (bound %d)\n", execucoes, limite);
    if (std::getenv("TALVERY_FAULTS_LOG")) {
        const std::string log = logText() + lerArquivo(raiz.path() / "servico.out");
        std::fwrite(log.data(), 1, log.size(), stdout);
    }
    EXPECT_EQ(restantes(), 0) << "rows still pending at the start bound";

    // The till rows: each registered under the identifier the cloud gave it, its operator kept.
    const auto tills = conn_.exec(
        "select cai_cd_caixa - 7000000, coalesce(idt, 0), coalesce(matricula, '<null>')"
        " from fechacaixa where cai_cd_caixa - 7000000" + faixa + " order by 1");
    ASSERT_EQ(tills.rows(), rodadas);
    for (int i = 0; i < tills.rows(); ++i) {
        const long long r = tills.getInt64(i, 0);
        EXPECT_EQ(tills.getInt64(i, 1), kIdCaixaOperador + r) << "till " << r;
        EXPECT_EQ(tills.getText(i, 2), "700") << "till " << r;
    }
    // The stand-in's record: every registration under the operator, every voucher, employee
    // voucher and pre-paid credit of these tills with its till's identifier.
    std::map<int, int> registros;
    for (const auto& pedido : standin.received("POST", "TALVERY_PDV/CAIXA_INCLUIR")) {
        const json::Value pacote = json::parse(pedido.body);
        const int r = rodada(pacote);
        if (r < 0 || r >= rodadas) continue;
        ++registros[r];
        EXPECT_EQ(pacote.find("CAI_CD_FUNCIONARIO")->text(), "70") << "till " << r;
    }
    EXPECT_EQ(static_cast<int>(registros.size()), rodadas);
    const auto confere = [&](std::string_view rota, const char* raiz, const char* membroRef,
                             long long base, const char* membroCaixa) {
        std::set<long long> vistos;
        for (const auto& pedido : standin.received("POST", rota)) {
            const json::Value corpo = json::parse(pedido.body);
            // The sales go several to a packet, as an array.
            std::vector<const json::Value*> itens;
            if (corpo.isArray()) {
                for (const json::Value& item : corpo.items()) itens.push_back(&item);
            } else {
                itens.push_back(*raiz ? corpo.find(raiz) : &corpo);
            }
            for (const json::Value* item : itens) {
                if (!item || !item->find(membroRef)) continue;
                const long long r = std::stoll(item->find(membroRef)->text()) - base;
                if (r < 0 || r >= rodadas) continue;
                vistos.insert(r);
                const json::Value* caixa = item->find(membroCaixa);
                EXPECT_EQ(caixa ? caixa->text() : "none", std::to_string(kIdCaixaOperador + r))
                    << rota << " of till " << r;
            }
        }
        EXPECT_EQ(static_cast<int>(vistos.size()), rodadas) << rota;
    };
    confere("TALVERY_PDV/INCLUIR_VALE", "", "VAL_CD_REFERENCIA", kValeOperador, "VAL_CD_CAIXA");
    confere("TALVERY_PDV/INCLUIR_VALE_FUNCIONARIO", "", "FUC_CD_REFERENCIA",
            kValeFuncionarioOperador, "FUC_CD_CAIXA");
    confere("TALVERY_PDV/PRE_PAGO", "prePago", "preTxObs", 0, "preCdCaixa");
    confere("TALVERY_PDV/VENDA_INCLUIR_NOVO", "", "VEN_DS_REFERENCIA", kVendaOperador,
            "VEN_CD_CAIXA");
    confere("TALVERY_PDV/INCLUIR_AFERICAO", "", "AFE_CD_ID", kAfericaoOperador, "ABA_CD_CAIXA");
    confere("CARTAO/INCLUIR", "", "CAR_CD_REFERENCIA", kCartaoOperador, "CAR_CD_CAIXA");
    std::lock_guard lock(mutex_);
    for (const Falha f : kFalhasOperador) {
        EXPECT_GT(injetadas[static_cast<std::size_t>(f)], 0) << kNomes[static_cast<std::size_t>(f)];
    }
}

// The service role: the running program over the root, its cycles run one after the other as
// the scheduler hands them to the main thread, without the scheduler's waits between them; the
// exit as main's.
int servico(const char* raiz) {
    try {
        app::Aplicacao app{std::filesystem::path(raiz)};
        app.dmp().TerminarOutros = [](std::string_view) {};
        app.dmp().JsonConnection1.sleeper = [](std::chrono::milliseconds) {};
        app.dmp().JsonConnection1.ReadTimeout = kTempoLeituraSegundos;
        app.atualizador().caminhoEmExecucao = [&app] {
            return service::executavelInstalado(app.dmp().paths());
        };
        app.lerConfiguracaoServico();
        service::host::TServicoThread agendador(app.colaboradores(), app.fimCiclo(),
                                                [](const std::function<void()>& t) { t(); });
        for (int ciclo = 0; ciclo < kCiclosPorInicio; ++ciclo) agendador.Executa();
        return EXIT_SUCCESS;
    } catch (const service::ProcessEnded& fim) {
        return fim.exitCode;
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "fault_harness: %s\n", erro.what());
        return EXIT_FAILURE;
    }
}

}  // namespace
}  // namespace talvery::sync::test

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--servico") {
        return talvery::sync::test::servico(argv[2]);
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--faults") setenv("TALVERY_FAULTS", argv[i + 1], 1);
        if (std::string(argv[i]) == "--seed") setenv("TALVERY_FAULTS_SEED", argv[i + 1], 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
