// The NFC-e bootstrap: on an empty nfce table, the series table and the NFC-e sequence continue
// the numbering the cloud holds for each series; what the database refused is asked for again.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.hpp"
#include "core/text.hpp"
#include "json/json.hpp"
#include "platform/database/connection.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/preenche_vazia.hpp"
#include "sync/common/tabela.hpp"
#include "sync/tills/tabelas_iniciais.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kTabelaNfce = "nfce";
constexpr std::string_view kTabelaSeries = "serie_nota";
constexpr std::string_view kRotina = "NFCE";
constexpr std::string_view kFuncao = "CONSULTA_PROXIMA_REFERENCIA_SERIES";
constexpr std::string_view kSequencia = "public.nfce_nfc_cd_nfce_seq";
constexpr std::string_view kCampoSerie = "nfc_cd_serie";
constexpr std::string_view kCampoNumero = "numero";
const std::string kSqlIncluiSerie = "insert into serie_nota (serie, numero) values ($1, $2)";

// The series' last numbers, loaded into `series`; false when the cloud did not accept the call
// or its reply does not load.
bool carregaSeries(service::Tdmp& dmp, cloud::TJsonClientDataSet& series) {
    const RespostaEnvio resposta = EnviaAceito(dmp, kRotina, kFuncao, json::Value::object());
    if (!resposta) return false;
    series.CreateDataSet();
    if (!series.Active()) series.dataset::ClientDataSet::Open();
    try {
        series.LoadFromJson(resposta.retorno.texto, true);
        return true;
    } catch (const Error& erro) {
        dmp.logRetorno(erro.what());
        return false;
    }
}

db::Param inteiro(std::int64_t valor) {
    return db::Param(std::to_string(valor), db::ParamType::Int4);
}

}  // namespace

Step AtualizaSequenciaNfce(service::Tdmp& dmp, cloud::TJsonClientDataSet& series) {
    return [&dmp, &series] {
        // Owed, once nfce has rows: the series the table refused and the sequence, if it did.
        Devidos devidos(dmp, kTabelaNfce, kTabelaSeries);
        if (devidos.nada()) return;
        if (!carregaSeries(dmp, series) || series.IsEmpty()) return;
        const std::string sequencia(kSequencia);
        std::int64_t maior = 0;
        std::set<std::string> fora;
        // Emptied and filled together: a failed insert must not leave the site without series.
        // A series the table refuses (one listed twice) is left out alone.
        const bool gravado = BaixaEmTransacao(dmp, {std::string(kTabelaSeries)}, [&] {
            std::vector<std::pair<std::int64_t, std::int64_t>> lidas;  // series, number
            maior = 0;
            for (series.First(); !series.Eof(); series.Next()) {
                const std::int64_t numero =
                    text::tryParseInteger(series.FieldByName(kCampoNumero).AsString(), 0,
                                          std::numeric_limits<std::int32_t>::max())
                        .value_or(0);
                maior = std::max(maior, numero);
                const std::int64_t serie = series.FieldByName(kCampoSerie).AsInteger();
                if (numero > 0 && devidos.quer(std::to_string(serie))) {
                    lidas.emplace_back(serie, numero);
                }
            }
            if (devidos.vazia()) LimpaTabela(dmp, kTabelaSeries);
            const std::vector<std::size_t> recusadas = GravaPorRegistro(
                dmp, lidas.size(),
                [&](std::size_t i) {
                    return RegistroBaixado{std::string(kTabelaSeries),
                                           std::to_string(lidas[i].first)};
                },
                [&](std::size_t i) {
                    dmp.Conect.exec(kSqlIncluiSerie,
                                    {inteiro(lidas[i].first), inteiro(lidas[i].second)});
                });
            // A series listed twice and stored once owes nothing.
            fora.clear();
            for (const std::size_t i : recusadas) fora.insert(std::to_string(lidas[i].first));
            for (std::size_t i = 0; i < lidas.size(); ++i) {
                if (std::find(recusadas.begin(), recusadas.end(), i) == recusadas.end()) {
                    fora.erase(std::to_string(lidas[i].first));
                }
            }
        });
        if (!gravado) return;
        if (maior > 0 && devidos.quer(sequencia) &&
            !DefineSequencia(dmp, sequencia, maior + 1, !devidos.vazia())) {
            fora.insert(sequencia);
        }
        devidos.deixou(std::move(fora));
    };
}

}  // namespace talvery::sync
