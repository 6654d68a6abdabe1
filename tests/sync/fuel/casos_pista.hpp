// The forecourt uploads' cases that stay pending, as tables the step tests and the cycle tests
// share: a member changed on its way, a row whose packet does not build, a registration changed
// on its way. Each names the step that sends the row, for the tests that run it alone.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "service/data_modules/dm_web.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/fuel/equipamento_pista.hpp"
#include "sync/fuel/sementes_pista.hpp"
#include "sync/fuel/sincronizacao_abastecimento.hpp"

namespace talvery::sync::test {

// The text of `membro` ("OUTER.MEMBER" inside an object) in each packet the stand-in received on
// `rota` ("{rotina}/{funcao}").
inline std::vector<std::string> membrosEnviados(const standin::CloudStandin& standin,
                                                std::string_view rota, std::string_view membro) {
    std::vector<std::string> out;
    for (const auto& r : standin.received("POST", std::string(rota))) {
        const json::Value pacote = json::parse(r.body);
        // Without a dot, ponto is npos: substr then takes the whole name and the second lookup is
        // skipped. "AFERICAO.ABA_CD_CAIXA" is split into the object and its member, and only the
        // first dot splits.
        const std::size_t ponto = membro.find('.');
        const json::Value* v = pacote.find(membro.substr(0, ponto));
        if (v && ponto != std::string_view::npos) v = v->find(membro.substr(ponto + 1));
        // A member that is missing gives a marker, so it cannot be confused with one that was sent
        // with an empty text.
        out.push_back(v ? v->text() : "<ausente>");
    }
    return out;
}

inline constexpr const char* kAceite = R"({"RET":0})";
// Start of the log line for a row that was sent but changed before its acceptance was handled. The
// row keeps its pending flag so that the next run sends the new value.
inline constexpr std::string_view kAlterado = "Registro alterado durante o envio; fica pendente: ";
// Start of the log line for a row that was not sent at all; what follows names its table and key,
// as in LinhaQueNaoVai::chave.
inline constexpr std::string_view kNaoEnviado = "Registro não enviado, fica pendente: ";

using Passo = std::function<void(service::Tdmp&, service::Tdm_web&)>;

// 06/04/2026 08:30:00 in days since 30/12/1899.
inline constexpr double kDia = 46118.0 + 8.5 / 24.0;

// Each of these builds its step afresh and runs it once, so a second call starts from what the
// tables hold at that moment. They are defined ahead of the case tables, which copy them during
// initialisation and would otherwise copy empty functions.
inline const Passo kAfericao = [](service::Tdmp& d, service::Tdm_web&) { EnviaAfericao(d)(); };
inline const Passo kMedida = [](service::Tdmp& d, service::Tdm_web&) {
    SincronizaCaixaTanqueMedida(d)();
};
inline const Passo kSubstituicao = [](service::Tdmp& d, service::Tdm_web&) {
    SincronizaSubstituicoes(d)();
};
inline const Passo kAbastecimento = [](service::Tdmp& d, service::Tdm_web&) {
    SincronizaAbastecimento(d)();
};
inline const Passo kDescontinuidade = [](service::Tdmp& d, service::Tdm_web&) {
    SincronizaDescontinuidade(d)();
};
inline const Passo kMultiplicador = [](service::Tdmp& d, service::Tdm_web&) {
    AtualizaMultiplicadorBico(d)();
};
inline const Passo kBico = [](service::Tdmp& d, service::Tdm_web&) { EnviarBicoAlteracao(d)(); };
// The concentrator and gauge steps also need a dataset of the web module, which is why Passo takes
// both modules even though the other steps leave the second one unnamed.
inline const Passo kConcentrador = [](service::Tdmp& d, service::Tdm_web& w) {
    EnviarConcentrador(d, w.jcdsConcentrador)();
};
inline const Passo kMedidor = [](service::Tdmp& d, service::Tdm_web& w) {
    EnviarTrevonWeb(d, w.jcdsTrevonWeb)();
};
// The clock is fixed at kDia so that the step sees the same instant in every run.
inline const Passo kFalha = [](service::Tdmp& d, service::Tdm_web&) {
    EnviarFalhaIntegracao(d, [] { return kDia; })();
};

// Sent flag, nozzle, till and employee as one text, for example N:B2:71:31. The last three are
// read from the tables they come from, as the packet does, so a change in any of them shows
// although the calibration's own row is untouched. The till is joined by the fixed code 61, not
// through the calibration.
inline constexpr const char* kEstadoAfericao =
    "select f.afe_fl_enviado || ':' || a.codcb || ':' || c.idt || ':' ||"
    " (select idt from funcionarios where matr = '0007') from afericao f"
    " join abastecimentos a on a.controle = f.afe_cd_abastecimento"
    " join fechacaixa c on c.cai_cd_caixa = 61";

// Tank 01 has the identifier 51, and the till with the local code 61 has the identifier 71. The
// packet carries 51 and 71, while the measurement row stores only 01 and 61.
inline constexpr const char* kBaseMedida =
    "insert into tanques (idt, codtan) values (51, '01');"
    "insert into fechacaixa (cai_cd_caixa, idt) values (61, 71);";
// `instante` is pasted in as SQL and brings its own quotes, which lets a case pass 'infinity'. The
// sent flag is left out of the insert, so a new row starts with the column's default.
inline std::string medida(int id, const std::string& instante = "'2026-04-06 22:00:00'") {
    return "insert into caixa_tanque_medida (ctm_cd_caixa_tanque_medida, ctm_vl_escritural,"
           " ctm_vl_digitada, ctm_ds_tanque_referencia, ctm_cd_caixa, ctm_ts_medida) values (" +
           std::to_string(id) + ", 10, 9, '01', 61, " + instante + ");";
}
// Follows the same links from the measurement to the till and the tank, so that a new identifier
// in either shows up. A null flag prints as a dash.
inline constexpr const char* kEstadoMedida =
    "select coalesce(m.ctm_fl_enviado, '-') || ':' || c.idt || ':' || t.idt"
    " from caixa_tanque_medida m join fechacaixa c on c.cai_cd_caixa = m.ctm_cd_caixa"
    " join tanques t on t.codtan = m.ctm_ds_tanque_referencia";

// Nozzle 02 has the identifier 41; the substitution below stores only the code, and the packet
// carries the identifier.
inline constexpr const char* kBaseSubstituicao =
    "insert into bombas (idt, codbom, ilha) values (41, '02', 3);";
// `dia` is SQL text with its own quotes, as in medida. The row starts with N in enviado, that is,
// pending.
inline std::string substituicao(int id, const std::string& dia = "'2026-04-06'") {
    return "insert into bombas_substituicao (id_bombas_substituicao, codbom, encerrante_antes,"
           " encerrante_depois, data, hora, motivo, nome_interventor, enviado) values (" +
           std::to_string(id) + ", '02', 100, 120, " + dia + ", '10:00:00', 'troca', 'Ana', 'N');";
}

// ---- A member changed on its way ------------------------------------------------------------

struct MudancaNoEnvio {
    // Names the case in test output, so it should differ within a table.
    const char* nome;
    // SQL that leaves one pending row together with the rows its packet looks up.
    std::string preparo;
    const char* rota;  // "{rotina}/{funcao}"
    Passo passo;
    const char* mudanca;   // what the till changes while the cloud holds its acceptance
    // Must return a single row, because it is compared as a whole with `pendente` and `enviado`.
    const char* estado;    // the row's sent flag and the changed value, as one text
    const char* membro;    // the packet's member that carries the value
    const char* antes;     // its text in the first packet
    const char* depois;    // and in the next
    // Old flag with the new value: the acceptance of the first packet must not mark a row whose
    // content has moved on.
    std::string pendente;  // the estado while the change waits
    const char* enviado;   // and once it went up
};

// googletest finds PrintTo through the argument's namespace, so it has to stay beside the type.
// Without it a failure would print the raw bytes of the case.
inline void PrintTo(const MudancaNoEnvio& c, std::ostream* os) { *os << c.nome; }

// A split, merged or deleted fueling (state and sent flag `letra`) whose nozzle the forecourt
// rewrites while its removal is on its way.
inline MudancaNoEnvio remocao(const char* nome, const std::string& letra) {
    // The letter goes into both imprimiu and vintoraweb. For F the row starts as F with nozzle 02;
    // the change gives F:03, the removal is sent again with 03, and then the flag becomes S. The
    // removal thus waits under its own letter and not under N.
    return {nome,
            "insert into abastecimentos (controle, imprimiu, vintoraweb, bomba, tanque, codpro,"
            " litros, string_full, data, hora) values (1, '" +
                letra + "', '" + letra +
                "', '02', '01', '00017', 30.5, 'BICO02;1', '2026-04-06', '08:30:00')",
            "TALVERY_PDV/EXCLUIR_ABASTECIMENTO_PENDENTE",
            kAbastecimento,
            "update abastecimentos set bomba = '03' where controle = 1",
            "select vintoraweb || ':' || bomba from abastecimentos",
            "BIC_DS_REFERENCIA",
            "02",
            "03",
            letra + ":03",
            "S:03"};
}

// Each case runs as in the first one: the packet goes out with B2, the fueling turns to B9 before
// the acceptance is handled, and the row stays at N:B9. The next run sends B9 and leaves S:B9. In
// Multiplicador the flag has the opposite sense: S is waiting and N is sent, so the texts are S:3
// and then N:3. Cases that change a joined table never touch the row being sent, so comparing that
// row alone would miss them.
inline const MudancaNoEnvio kMudancas[] = {
    // Joined, sub-selected and computed members of the calibration's query row.
    {"AfericaoBicoDoAbastecimento", std::string(kBaseAfericao) + afericao(1),
     "TALVERY_PDV/INCLUIR_AFERICAO", kAfericao,
     "update abastecimentos set codcb = 'B9' where controle = 1", kEstadoAfericao, "ABT_DS_BICO",
     "B2", "B9", "N:B9:71:31", "S:B9:71:31"},
    {"AfericaoFuncionario", std::string(kBaseAfericao) + afericao(1),
     "TALVERY_PDV/INCLUIR_AFERICAO", kAfericao,
     "update funcionarios set idt = 35 where matr = '0007'", kEstadoAfericao,
     "ABA_CD_FUNCIONARIO_AFERICAO", "31", "35", "N:B2:71:35", "S:B2:71:35"},
    {"AfericaoCaixa", std::string(kBaseAfericao) + afericao(1), "TALVERY_PDV/INCLUIR_AFERICAO",
     kAfericao, "update fechacaixa set idt = 72 where cai_cd_caixa = 61", kEstadoAfericao,
     "AFERICAO.ABA_CD_CAIXA", "71", "72", "N:B2:72:31", "S:B2:72:31"},
    // The till is joined, the tank looked up by its code.
    {"MedidaCaixa", std::string(kBaseMedida) + medida(1), "TALVERY_PDV/INCLUIR_CAIXA_TANQUE_MEDIDA",
     kMedida, "update fechacaixa set idt = 72 where cai_cd_caixa = 61", kEstadoMedida,
     "CTM_CD_CAIXA", "71", "72", "N:72:51", "S:72:51"},
    {"MedidaTanque", std::string(kBaseMedida) + medida(1),
     "TALVERY_PDV/INCLUIR_CAIXA_TANQUE_MEDIDA", kMedida,
     "update tanques set idt = 52 where codtan = '01'", kEstadoMedida, "CTM_CD_TANQUE", "51", "52",
     "N:71:52", "S:71:52"},
    // Loading a substitution looks its nozzle up by code.
    {"SubstituicaoBico", std::string(kBaseSubstituicao) + substituicao(1),
     "TALVERY_PDV/INCLUIR_BOMBA_SUBSTITUICAO", kSubstituicao,
     "update bombas set idt = 42 where codbom = '02'",
     "select s.enviado || ':' || b.idt from bombas_substituicao s join bombas b"
     " on b.codbom = s.codbom",
     "BIB_CD_BICO", "41", "42", "N:42", "S:42"},
    // The rows' own columns: the mark is made by the row's version.
    {"AbastecimentoAberto",
     "insert into abastecimentos (controle, imprimiu, vintoraweb, bomba, tanque, codpro,"
     " litros, string_full, data, hora) values (1, null, 'N', '02', '01', '00017', 30.5,"
     " 'BICO02;1', '2026-04-06', '08:30:00')",
     "TALVERY_PDV/INCLUIR_ABASTECIMENTO_PENDENTE", kAbastecimento,
     "update abastecimentos set string_full = 'BICO02;1;P1' where controle = 1",
     "select vintoraweb || ':' || string_full from abastecimentos", "ABT_DS_STRING_FULL",
     "BICO02;1", "BICO02;1;P1", "N:BICO02;1;P1", "S:BICO02;1;P1"},
    remocao("AbastecimentoFracionado", "F"),
    remocao("AbastecimentoUnificado", "U"),
    remocao("AbastecimentoExcluido", "E"),
    {"Descontinuidade",
     "insert into descontinuidade_encerrante (id_descontinuidade, numero_bico, dee_fl_enviado)"
     " values (1, '02', 'N')",
     "TALVERY_PDV/INCLUIR_DESCONTINUIDADE_ENCERRANTE", kDescontinuidade,
     "update descontinuidade_encerrante set numero_bico = '05' where id_descontinuidade = 1",
     "select dee_fl_enviado || ':' || numero_bico from descontinuidade_encerrante",
     "DEE_DS_BICO_REFERENCIA", "02", "05", "N:05", "S:05"},
    {"Multiplicador",
     "insert into bombas (idt, codbom, multiplicador, bic_fl_multiplicador_atualizado) values"
     " (1, '01', 2, 'S')",
     "BICO/ATUALIZAR_MULTIPLICADOR_BICO", kMultiplicador,
     "update bombas set multiplicador = 3 where idt = 1",
     "select bic_fl_multiplicador_atualizado || ':' || multiplicador from bombas",
     "BIC_CD_MULTIPLICADOR", "2", "3", "S:3", "N:3"},
    {"Bico",
     "insert into bombas (idt, codbom, bic_cd_concentrador, bic_fl_integracaoweb) values"
     " (1, '01', 11, 'N')",
     "TALVERY_PDV/ALTERAR_BICO", kBico, "update bombas set bic_cd_concentrador = 19 where idt = 1",
     "select bic_fl_integracaoweb || ':' || bic_cd_concentrador from bombas", "BIC_CD_CONCENTRADOR",
     "11", "19", "N:19", "S:19"},
    {"ConcentradorAlterado",
     "insert into concentrador (con_cd_codigo_local, con_cd_concentrador, con_cd_idt,"
     " con_cd_tempo_retorno, con_ds_ip, con_fl_integracaoweb) values"
     " (1, 11, 11, 5, '10.0.0.1', 'N')",
     "TALVERY_PDV/ALTERAR_CONCENTRADOR", kConcentrador,
     "update concentrador set con_ds_ip = '10.0.0.9' where con_cd_codigo_local = 1",
     "select con_fl_integracaoweb || ':' || con_ds_ip from concentrador", "CON_DS_IP", "10.0.0.1",
     "10.0.0.9", "N:10.0.0.9", "S:10.0.0.9"},
    {"MedidorAlterado",
     "insert into medidor_tanque (med_cd_medidor, med_cd_idt, med_ds_ip, med_fl_integracaoweb)"
     " values (1, 101, '10.0.0.1', 'N')",
     "TALVERY_PDV/ALTERAR_MEDIDOR_TANQUE", kMedidor,
     "update medidor_tanque set med_ds_ip = '10.0.0.9' where med_cd_medidor = 1",
     "select med_fl_integracaoweb || ':' || med_ds_ip from medidor_tanque", "MED_DS_IP", "10.0.0.1",
     "10.0.0.9", "N:10.0.0.9", "S:10.0.0.9"},
    {"FalhaIntegracao",
     "insert into falha_integracao_bomba (fib_cd_bico, fib_ts_ultima_falha) values"
     " (1, '2026-04-06 08:00:00')",
     "TALVERY_PDV/INCLUIR_NOTIFICACAO_FALHA_INTEGRACAO_BOMBA", kFalha,
     "update falha_integracao_bomba set fib_cd_bico = 2",
     "select fib_fl_integracao || ':' || fib_cd_bico from falha_integracao_bomba", "FIB_CD_BICO",
     "1", "2", "N:2", "S:2"},
};

// ---- A row whose packet does not build --------------------------------------------------------

struct LinhaQueNaoVai {
    const char* nome;
    // The bad row has the lower key so that the good one comes after it and shows that the step
    // goes on.
    std::string preparo;  // two pending rows: the first holds a value its packet cannot carry
    const char* rota;
    Passo passo;
    // An aggregate ordered by key, so the first letter belongs to the bad row and the second to
    // the good one.
    const char* estado;  // the rows' sent flags, in their order
    const char* esperado;
    const char* chave;  // the first row's table and key in its line
};

// Kept in the type's namespace for googletest, as for MudancaNoEnvio.
inline void PrintTo(const LinhaQueNaoVai& c, std::ostream* os) { *os << c.nome; }

// PostgreSQL accepts 'infinity' as a date or timestamp, so the insert succeeds and the failure
// comes only when the packet is built. The first row then stays pending and the second goes up:
// N,S. Multiplicador expects S,N for the same outcome, because there S is the pending state. The
// good rows hold an ordinary date or null, which shows that a null instant does not stop a packet.
inline const LinhaQueNaoVai kLinhasQueNaoVao[] = {
    {"Afericao",
     std::string(kBaseAfericao) + afericao(1, "2.5", "'08:30:00'", "'01'", "'001'", "'infinity'") +
         afericao(2),
     "TALVERY_PDV/INCLUIR_AFERICAO", kAfericao,
     "select string_agg(afe_fl_enviado, ',' order by afe_cd_id) from afericao", "N,S",
     "Tabela: afericao chave: 1"},
    {"Medida", std::string(kBaseMedida) + medida(1, "'infinity'") + medida(2),
     "TALVERY_PDV/INCLUIR_CAIXA_TANQUE_MEDIDA", kMedida,
     "select string_agg(coalesce(ctm_fl_enviado, 'N'), ',' order by"
     " ctm_cd_caixa_tanque_medida) from caixa_tanque_medida",
     "N,S", "Tabela: caixa_tanque_medida chave: 1"},
    {"Substituicao",
     std::string(kBaseSubstituicao) + substituicao(1, "'infinity'") + substituicao(2),
     "TALVERY_PDV/INCLUIR_BOMBA_SUBSTITUICAO", kSubstituicao,
     "select string_agg(enviado, ',' order by id_bombas_substituicao) from bombas_substituicao",
     "N,S", "Tabela: bombas_substituicao chave: 1"},
    {"Abastecimento",
     "insert into abastecimentos (controle, imprimiu, vintoraweb, string_full, data, hora)"
     " values (1, null, 'N', 'A;1', 'infinity', '08:30:00'),"
     " (2, null, 'N', 'A;2', '2026-04-06', '08:30:00')",
     "TALVERY_PDV/INCLUIR_ABASTECIMENTO_PENDENTE", kAbastecimento,
     "select string_agg(vintoraweb, ',' order by controle) from abastecimentos", "N,S",
     "Tabela: abastecimentos chave: 1"},
    {"Descontinuidade",
     "insert into descontinuidade_encerrante (id_descontinuidade, numero_bico, data,"
     " dee_fl_enviado) values (1, '02', 'infinity', 'N'), (2, '03', '2026-04-06', 'N')",
     "TALVERY_PDV/INCLUIR_DESCONTINUIDADE_ENCERRANTE", kDescontinuidade,
     "select string_agg(dee_fl_enviado, ',' order by id_descontinuidade) from"
     " descontinuidade_encerrante",
     "N,S", "Tabela: descontinuidade_encerrante chave: 1"},
    {"Multiplicador",
     "insert into bombas (idt, codbom, multiplicador, bic_fl_multiplicador_atualizado,"
     " bic_ts_ultima_integracao) values (1, '01', 2, 'S', 'infinity'),"
     " (2, '02', 3, 'S', null)",
     "BICO/ATUALIZAR_MULTIPLICADOR_BICO", kMultiplicador,
     "select string_agg(bic_fl_multiplicador_atualizado, ',' order by idt) from bombas", "S,N",
     "Tabela: bombas chave: 1"},
    {"ConcentradorAlterado",
     "insert into concentrador (con_cd_codigo_local, con_cd_concentrador, con_cd_idt,"
     " con_ts_ultimaleitura, con_fl_integracaoweb) values (1, 11, 11, 'infinity', 'N'),"
     " (2, 12, 12, null, 'N')",
     "TALVERY_PDV/ALTERAR_CONCENTRADOR", kConcentrador,
     "select string_agg(con_fl_integracaoweb, ',' order by con_cd_codigo_local) from"
     " concentrador",
     "N,S", "Tabela: concentrador chave: 1"},
    {"FalhaIntegracao",
     "insert into falha_integracao_bomba (fib_cd_falha_integracao, fib_cd_bico,"
     " fib_ts_ultima_falha) values (1, 1, 'infinity'), (2, 2, '2026-04-06 08:00:00')",
     "TALVERY_PDV/INCLUIR_NOTIFICACAO_FALHA_INTEGRACAO_BOMBA", kFalha,
     "select string_agg(fib_fl_integracao, ',' order by fib_cd_falha_integracao) from"
     " falha_integracao_bomba",
     "N,S", "Tabela: falha_integracao_bomba chave: 1"},
};

// ---- Registrations ----------------------------------------------------------------------------

struct Registro {
    // Names the case in test output.
    const char* nome;
    // The row has no cloud identifier yet, which is what sends it to `incluir` and not to
    // `alterar`.
    const char* preparo;  // one new row
    const char* incluir;  // its registration's route
    const char* alterar;  // its change's route
    Passo passo;
    // The identifier must be stored even if the row has changed meanwhile; otherwise the next run
    // would register the same equipment a second time.
    const char* resposta;  // the registration's acceptance, with the identifier
    const char* mudanca;
    const char* estado;  // identifier, flag and the changed value
    // The state after both the registration and the change have gone up.
    const char* esperado;
    // Its text in the change's packet shows that the change addresses the record created by the
    // registration.
    const char* membroIdentificador;  // the change's member with the identifier
};

inline void PrintTo(const Registro& c, std::ostream* os) { *os << c.nome; }

inline const Registro kRegistros[] = {
    {"Medidor",
     "insert into medidor_tanque (med_cd_medidor, med_ds_ip, med_fl_integracaoweb) values"
     " (1, '10.0.0.1', 'N')",
     "TALVERY_PDV/INCLUIR_MEDIDOR_TANQUE", "TALVERY_PDV/ALTERAR_MEDIDOR_TANQUE", kMedidor,
     R"({"RET":0,"OBJ":{"MED_CD_MEDIDOR":900}})",
     "update medidor_tanque set med_ds_ip = '10.0.0.9' where med_cd_medidor = 1",
     "select med_cd_idt || ':' || med_fl_integracaoweb || ':' || med_ds_ip from medidor_tanque",
     "900:S:10.0.0.9", "MED_CD_IDT"},
    {"Concentrador",
     "insert into concentrador (con_cd_codigo_local, con_cd_concentrador, con_cd_tempo_retorno,"
     " con_ds_ip, con_fl_integracaoweb) values (1, 0, 5, '10.0.0.1', 'N')",
     "TALVERY_PDV/INCLUIR_CONCENTRADOR", "TALVERY_PDV/ALTERAR_CONCENTRADOR", kConcentrador,
     R"({"RET":0,"OBJ":{"CON_CD_CONCENTRADOR":900}})",
     "update concentrador set con_ds_ip = '10.0.0.9' where con_cd_codigo_local = 1",
     "select con_cd_idt || ':' || con_cd_concentrador || ':' || con_fl_integracaoweb || ':' ||"
     " con_ds_ip from concentrador",
     "900:900:S:10.0.0.9", "CON_CD_IDT"},
};

}  // namespace talvery::sync::test
