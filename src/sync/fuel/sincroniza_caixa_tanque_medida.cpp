// The till tank measures going up, each with its till's and its tank's cloud identifiers.
#include <string>
#include <string_view>

#include "model/fuel/caixa_tanque_medida.hpp"
#include "sync/common/envio.hpp"
#include "sync/common/marca_aceitas.hpp"
#include "sync/common/nomeado.hpp"
#include "sync/fuel/equipamento_pista.hpp"

namespace talvery::sync {

namespace {

using model::TCaixaTanqueMedida;
using model::TCaixaTanqueMedidaDao;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_CAIXA_TANQUE_MEDIDA";

// The measure as stored, with the identifiers its selection read beside it; a tank the site
// does not know gives 0, which the packet leaves out.
Pacote pacoteMedida(const Linha& m) {
    auto medida = m.entidade<TCaixaTanqueMedida>();
    medida->ctm_cd_caixa = m.inteiro("ctm_cd_caixa_nuvem");
    medida->ctm_cd_tanque = m.nulo("ctm_cd_tanque_nuvem") ? 0 : m.inteiro("ctm_cd_tanque_nuvem");
    return Pacote::DaEntidade(*medida);
}

Envio envioMedidas() {
    return {.tabela = "caixa_tanque_medida",
            .chave = {{"ctm_cd_caixa_tanque_medida"}},
            .selecao = std::string(TCaixaTanqueMedidaDao::kSqlPendentes),
            .registraSelecao = true,
            .nomeia = {{&CaixaNomeado(), "nomeado.CAI_CD_CAIXA = q.ctm_cd_caixa"}},
            .rotina = kRotina,
            .funcao = kFuncao,
            .pacote = pacoteMedida,
            .marca = {"ctm_fl_enviado = 'S'"}};
}

}  // namespace

Step SincronizaCaixaTanqueMedida(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Sincroniza Caixa Tanque Medida");
        EnviaPendentes(dmp, envioMedidas());
    };
}

void ConfirmaCaixaTanqueMedidaEnviada(service::Tdmp& dmp,
                                      const TCaixaTanqueMedida& pCaixaTanqueMedidaEnviada) {
    const Aceita aceita{.chave = std::to_string(pCaixaTanqueMedidaEnviada.ctm_cd_referencia),
                        .pacote = Pacote::DaEntidade(pCaixaTanqueMedidaEnviada).texto};
    MarcaAceitas(dmp, envioMedidas(), {&aceita, 1});
}

}  // namespace talvery::sync
