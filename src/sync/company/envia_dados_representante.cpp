// The representative data upload of the site login.
#include "sync/company/envia_dados_representante.hpp"

#include <string>

#include "json/json.hpp"
#include "service/integration/login.hpp"
#include "sync/common/envio.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";

// The company table has no key of its own: its one row is found by where it stands.
constexpr std::string_view kLinha = "linha";
constexpr std::string_view kSqlRepresentante =
    "select ctid as linha, rep_ds_nome, rep_ds_telefone from empresa"
    " where coalesce(rep_fl_integrado, 'N') <> 'S'"
    " and (coalesce(rep_ds_nome, '') <> '' or coalesce(rep_ds_telefone, '') <> '')";

Pacote pacoteRepresentante(const Linha& empresa) {
    json::Value pacote = json::Value::object();
    pacote.add("UNN_DS_REPRESENTANTE_NOME", json::Value::string(empresa.texto("rep_ds_nome")));
    pacote.add("UNN_DS_REPRESENTANTE_TELEFONE",
               json::Value::string(empresa.texto("rep_ds_telefone")));
    return pacote;
}

}  // namespace

Step EnviaDadosRepresentante(service::Tdmp& dmp) {
    return [&dmp] {
        EnviaPendentes(dmp, {.tabela = "empresa",
                             .chave = {{"ctid", kLinha}},
                             .selecao = std::string(kSqlRepresentante),
                             .rotina = kRotina,
                             .funcao = service::TwsTalvery::kFuncaoDadosRepresentante,
                             .pacote = pacoteRepresentante,
                             .marca = {.conjunto = "rep_fl_integrado = 'S'"}});
    };
}

}  // namespace talvery::sync
