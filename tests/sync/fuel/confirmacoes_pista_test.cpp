// The forecourt's confirmations by row: each marks through its upload's own mark, so a row is
// marked only while it still sends what the cloud accepted, and only its sent flag changes. And
// which rows those uploads select.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "model/fuel/abastecimento_dao.hpp"
#include "model/fuel/bomba_substituicao.hpp"
#include "model/fuel/caixa_tanque_medida.hpp"
#include "model/fuel/descontinuidade_encerrante.hpp"
#include "sync/fuel/casos_pista.hpp"
#include "json/json.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/fuel/equipamento_pista.hpp"
#include "sync/fuel/sincronizacao_abastecimento.hpp"

namespace talvery::sync::test {
namespace {

using model::TAbastecimentoDao;
using model::TBombaSubstituicao;
using model::TBombaSubstituicaoDao;
using model::TCaixaTanqueMedidaDao;
using model::TDescontinuidadeEncerranteDao;

// Reads row `id` as the cloud received it and gives the confirmation of exactly that row.
using Aceite = std::function<std::function<void(service::Tdmp&)>(int id)>;

struct Confirmacao {
    const char* nome;
    std::string preparo;  // two pending rows, keys 1 and 2
    Aceite aceite;
    std::string mudanca;  // a change of row 2 after the cloud got it
    const char* estado;   // the rows' flags and data, in key order
    const char* antes;
    const char* depois;   // row 1 confirmed, row 2 confirmed after its change, key 9 confirmed
};

std::string abastecimento(int controle, const char* imprimiu, const char* enviado) {
    return "insert into abastecimentos (controle, imprimiu, vintoraweb, bomba, tanque, codpro,"
           " litros, string_full, data, hora) values (" +
           std::to_string(controle) + ", " + imprimiu + ", " + enviado +
           ", '02', '01', '00017', 30.5, 'BICO02;" + std::to_string(controle) +
           "', '2026-04-06', '08:30:00');";
}

// The row of key `id` read through its data access, or an entity of that key alone when there
// is none; `ajuste` puts in what the upload filled in before sending.
template <class Dao, class T, auto kChave, auto kConfirma>
Aceite aceite(std::function<void(T&)> ajuste = {}) {
    return [ajuste](int id) -> std::function<void(service::Tdmp&)> {
        std::shared_ptr<T> lida(Dao::Read(id));
        if (!lida) {
            lida = std::make_shared<T>();
            (*lida).*kChave = id;
        }
        if (ajuste) ajuste(*lida);
        return [lida](service::Tdmp& dmp) { kConfirma(dmp, *lida); };
    };
}

Aceite aceiteAbastecimento() {
    return aceite<TAbastecimentoDao, model::TAbastecimento,
                  &model::TAbastecimento::abt_cd_referencia, &ConfirmaAbastecimentoEnviado>();
}

constexpr const char* kEstadoAbastecimentos =
    "select string_agg(controle || ':' || coalesce(imprimiu, '-') || '/' ||"
    " coalesce(vintoraweb, '-') || ':' || bomba, ' ' order by controle) from abastecimentos";

const std::vector<Confirmacao> kConfirmacoes = {
    {"AbastecimentoAberto", abastecimento(1, "null", "'N'") + abastecimento(2, "null", "null"),
     aceiteAbastecimento(), "update abastecimentos set bomba = '03' where controle = 2",
     kEstadoAbastecimentos, "1:-/N:02 2:-/-:02", "1:-/S:02 2:-/-:03"},
    // Merged while its upload was on its way: the merge's removal still has to go up.
    {"AbastecimentoUnificadoNoCaminho",
     abastecimento(1, "null", "'N'") + abastecimento(2, "null", "'N'"), aceiteAbastecimento(),
     "update abastecimentos set imprimiu = 'U', vintoraweb = 'U' where controle = 2",
     kEstadoAbastecimentos, "1:-/N:02 2:-/N:02", "1:-/S:02 2:U/U:02"},
    // A removal keeps its state code.
    {"AbastecimentoRemovido", abastecimento(1, "'U'", "'U'") + abastecimento(2, "'E'", "'E'"),
     aceiteAbastecimento(), "update abastecimentos set bomba = '03' where controle = 2",
     kEstadoAbastecimentos, "1:U/U:02 2:E/E:02", "1:U/S:02 2:E/E:03"},
    {"Descontinuidade",
     "insert into descontinuidade_encerrante (id_descontinuidade, numero_bico, dee_fl_enviado)"
     " values (1, '02', 'N'), (2, '03', null)",
     aceite<TDescontinuidadeEncerranteDao, model::TDescontinuidadeEncerrante,
            &model::TDescontinuidadeEncerrante::dee_cd_referencia,
            &ConfirmaDescontinuidadeEnviada>(),
     "update descontinuidade_encerrante set numero_bico = '05' where id_descontinuidade = 2",
     "select string_agg(id_descontinuidade || ':' || coalesce(dee_fl_enviado, '-') || ':' ||"
     " numero_bico, ' ' order by id_descontinuidade) from descontinuidade_encerrante",
     "1:N:02 2:-:03", "1:S:02 2:-:05"},
    // The measure went up with its till's and its tank's cloud identifiers in it.
    {"Medida", std::string(kBaseMedida) + medida(1) + medida(2),
     aceite<TCaixaTanqueMedidaDao, model::TCaixaTanqueMedida,
            &model::TCaixaTanqueMedida::ctm_cd_referencia, &ConfirmaCaixaTanqueMedidaEnviada>(
         [](model::TCaixaTanqueMedida& m) {
             m.ctm_cd_caixa = 71;
             m.ctm_cd_tanque = 51;
         }),
     "update caixa_tanque_medida set ctm_vl_digitada = 8 where ctm_cd_caixa_tanque_medida = 2",
     "select string_agg(ctm_cd_caixa_tanque_medida || ':' || coalesce(ctm_fl_enviado, '-') ||"
     " ':' || ctm_vl_digitada::float8, ' ' order by ctm_cd_caixa_tanque_medida) from caixa_tanque_medida",
     "1:N:9 2:N:9", "1:S:9 2:N:8"},
    // The packet carries the nozzle the substitution's pump names: a renumbered nozzle is a
    // changed packet.
    {"Substituicao", std::string(kBaseSubstituicao) + substituicao(1) + substituicao(2),
     aceite<TBombaSubstituicaoDao, TBombaSubstituicao, &TBombaSubstituicao::boi_cd_numero,
            &ConfirmaSubstituicaoEnviada>(),
     "update bombas_substituicao set encerrante_depois = 121 where id_bombas_substituicao = 2",
     "select string_agg(id_bombas_substituicao || ':' || enviado || ':' ||"
     " encerrante_depois::float8, ' ' order by id_bombas_substituicao) from bombas_substituicao",
     "1:N:120 2:N:120", "1:S:120 2:N:121"},
};

void PrintTo(const Confirmacao& c, std::ostream* os) { *os << c.nome; }

class ConfirmacaoPista : public StepTest, public ::testing::WithParamInterface<Confirmacao> {};

TEST_P(ConfirmacaoPista, MarksTheRowStillAsAcceptedAndNotOneChangedSinceOrUnknown) {
    const Confirmacao& c = GetParam();
    conn_.exec(c.preparo);
    ASSERT_EQ(valor(c.estado), c.antes);

    const auto primeira = c.aceite(1);
    const auto segunda = c.aceite(2);
    const auto desconhecida = c.aceite(9);
    conn_.exec(c.mudanca);
    primeira(h_.dmp);
    segunda(h_.dmp);
    desconhecida(h_.dmp);
    EXPECT_EQ(valor(c.estado), c.depois);

    // Confirmed again, the row already sent stays as it is.
    primeira(h_.dmp);
    EXPECT_EQ(valor(c.estado), c.depois);
    EXPECT_EQ(standin_.received().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pista, ConfirmacaoPista, ::testing::ValuesIn(kConfirmacoes),
                         [](const auto& info) { return std::string(info.param.nome); });

// The pending substitutions are the unsent ones (flag null or "N"), each with the nozzle its
// pump code names.
TEST_F(StepTest, OnlyUnsentSubstitutionsGoUpWithTheirNozzle) {
    conn_.exec(std::string(kBaseSubstituicao) + substituicao(1) + substituicao(2) +
               substituicao(3) + substituicao(4) +
               "update bombas_substituicao set enviado = case id_bombas_substituicao"
               " when 1 then null when 3 then 'S' when 4 then 'X' else enviado end;");
    standin_.routine("TALVERY_PDV", "INCLUIR_BOMBA_SUBSTITUICAO", standin::Reply::json(R"({"RET":0})"));

    SincronizaSubstituicoes(h_.dmp)();

    std::vector<std::string> enviadas;
    for (const auto& r : standin_.received("POST", "TALVERY_PDV/INCLUIR_BOMBA_SUBSTITUICAO")) {
        const json::Value p = json::parse(r.body);
        enviadas.push_back(p.find("BOI_CD_NUMERO")->text() + ":" + p.find("BIB_CD_BICO")->text());
    }
    std::sort(enviadas.begin(), enviadas.end());
    EXPECT_EQ(enviadas, (std::vector<std::string>{"1:41", "2:41"}));
    EXPECT_EQ(valor("select string_agg(enviado, '' order by id_bombas_substituicao)"
                    " from bombas_substituicao"),
              "SSSX");
}

}  // namespace
}  // namespace talvery::sync::test
