// The open-tills bootstrap: an empty till table takes the tills the cloud holds open, so that
// the terminals can go on recording against them.
#include <string>
#include <string_view>

#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "model/company/pdv_dao.hpp"
#include "model/tills/caixa_dao.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/tabela.hpp"
#include "sync/tills/tabelas_iniciais.hpp"

namespace talvery::sync {

namespace {

using model::TCaixa;
using model::TCaixaDao;

constexpr std::string_view kTabela = "fechacaixa";
constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "CONSULTAR_CAIXA_ABERTO";
constexpr std::string_view kSufixoTurno = "º TURNO";
constexpr std::string_view kNaoEnviado = "N";

}  // namespace

Step AtualizarTabelaCaixa(service::Tdmp& dmp) {
    return [&dmp] {
        if (TabelaTemLinhas(dmp, kTabela)) return;
        BaixaEmTransacao(dmp, {std::string(kTabela)}, [&dmp] {
            // A refused reply is no empty list.
            const RespostaEnvio resposta = EnviaAceito(dmp, kRotina, kFuncao, json::Value::object());
            if (!resposta) return;
            for (const auto& caixa :
                 persistence::TUtilsList<TCaixa>::loadFromJson(resposta.retorno.texto)) {
                caixa->cai_ds_turno =
                    std::to_string(caixa->cai_cd_turno) + std::string(kSufixoTurno);
                caixa->cai_fl_enviado = std::string(kNaoEnviado);
                caixa->cai_ds_pdv = model::TPdvDao::Read(caixa->cai_cd_pdv)->pdv_ds_referencia;
                // Without its terminal's local code no sale or closing would ever find the till.
                if (caixa->cai_ds_pdv.empty()) continue;
                // Its local key comes from the till sequence (the class's generator query).
                TCaixaDao::incluir(*caixa, false);
            }
        });
    };
}

}  // namespace talvery::sync
