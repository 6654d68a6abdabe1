// The calibration cards rebuilt from the cloud's list on every run.
#include <string>
#include <string_view>

#include "framework/cloud/envelope.hpp"
#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "model/fuel/cartao_afericao.hpp"
#include "service/integration/envio_pacote.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/fuel/baixas_pista.hpp"

namespace talvery::sync {

namespace {

using model::TCartaoAfericao;
using model::TCartaoAfericaoDao;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "CARTAO_IDENTIFID_COMBOBOX";
constexpr std::string_view kMembroTipo = "TIPO";
constexpr std::string_view kTipoAfericao = "A";

}  // namespace

Step AtualizaCartaoAfericao(service::Tdmp& dmp) {
    return [&dmp] {
        BaixaEmTransacao(dmp, {TCartaoAfericao::staticClass().tableName()}, [&] {
            json::Value pacote = json::Value::object();
            pacote.add(std::string(kMembroTipo), json::Value::string(std::string(kTipoAfericao)));
            const cloud::RetornoPacote enviado =
                service::TwsTalvery::EnviaPacoteBoolean(dmp, kRotina, kFuncao, pacote, true);
            const std::string& retorno = enviado.texto;
            // A mirror: a refused or failed request is no empty list, and the cards stay.
            if (!enviado || !cloud::RetornoSucesso(retorno)) return;
            const auto cartoes = persistence::TUtilsList<TCartaoAfericao>::loadFromJson(retorno);
            TCartaoAfericaoDao::limpaTabela();
            for (const auto& cartao : cartoes) {
                // A card the reply lists twice is already in the table: its last values stand.
                const auto lido = TCartaoAfericaoDao::Read(cartao->cid_cd_cartao_identfid);
                if (!lido->cid_ds_descricao.empty()) {
                    TCartaoAfericaoDao::alterar(*cartao, false);
                } else {
                    TCartaoAfericaoDao::incluir(*cartao, false);
                }
            }
        });
    };
}

}  // namespace talvery::sync
