// The NFC-e bootstrap: on an empty nfce table, the series table and the NFC-e sequence continue
// the numbering the cloud holds for each series.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/error.hpp"
#include "core/text.hpp"
#include "json/json.hpp"
#include "platform/database/connection.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/baixa_registro.hpp"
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
        if (TabelaTemLinhas(dmp, kTabelaNfce)) return;
        if (!carregaSeries(dmp, series) || series.IsEmpty()) return;
        std::int64_t maior = 0;
        // Emptied and filled together: a failed insert must not leave the site without series.
        EmTransacao(dmp, [&] {
            LimpaTabela(dmp, kTabelaSeries);
            for (series.First(); !series.Eof(); series.Next()) {
                const std::int64_t numero =
                    text::tryParseInteger(series.FieldByName(kCampoNumero).AsString(), 0,
                                          std::numeric_limits<std::int32_t>::max())
                        .value_or(0);
                maior = std::max(maior, numero);
                if (numero <= 0) continue;
                dmp.Conect.exec(
                    kSqlIncluiSerie,
                    {inteiro(series.FieldByName(kCampoSerie).AsInteger()), inteiro(numero)});
            }
        });
        if (maior > 0) DefineSequencia(dmp, kSequencia, maior + 1);
    };
}

}  // namespace talvery::sync
