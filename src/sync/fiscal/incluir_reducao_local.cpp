// The download of the Z reductions the site lacks: the cloud's list, each record in full, and
// the analytic lines of each new one, all in one transaction.
#include <string>

#include "json/json.hpp"
#include "model/fiscal/ecf_analitico.hpp"
#include "model/fiscal/ecf_dao.hpp"
#include "model/fiscal/ecf_mestre_dao.hpp"
#include "service/integration/envio_pacote.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/fiscal/reducao_z.hpp"

namespace talvery::sync::fiscal {

namespace {

std::string pede(service::Tdmp& dmp, std::string_view rotina, std::string_view funcao,
                 json::Value dados) {
    return service::TwsTalvery::EnviaPacote(dmp, rotina, funcao, dados, true, true);
}

// Builds the one-field filter both detail queries send: com("ECM_CD_ECF_MESTRE", 7) gives
// {"ECM_CD_ECF_MESTRE": 7}.
json::Value com(std::string chave, int valor) {
    json::Value o = json::Value::object();
    o.add(std::move(chave), json::Value::number(static_cast<std::int64_t>(valor)));
    return o;
}

}  // namespace

void IncluirReducaoLocal(service::Tdmp& dmp) {
    using model::TEcfMestre;
    const std::string lista =
        pede(dmp, "ECF_MESTRE", "CONSULTAR_ECF_MESTRE_SEM_ARQUIVO", json::Value::object());
    auto mestres = model::TEcfMestreList::loadFromJson(lista);
    // The list is fetched before the transaction opens, but the requests for each record and its
    // lines run inside it, so it lasts as long as those cloud calls.
    BaixaEmTransacao(dmp, {model::TEcfMestre::staticClass().tableName()}, [&] {
        for (const auto& m : mestres) {
            TEcfMestre& mestre = *m;
            // The list entry supplies only the identifier to ask for; the full reply is loaded
            // over the same object, and the fields used below are read after that.
            mestre.loadJSONString(pede(dmp, "ECF_MESTRE", "CONSULTAR_ITEM",
                                       com("ECM_CD_ECF_MESTRE", mestre.ecm_cd_ecf_mestre)));
            const auto ecf = model::TEcfDao::readIDt(mestre.ecm_cd_ecf);
            // A reference of 0 means no local issuer matches the cloud's identifier; skipping
            // here, before any insert, leaves neither a reduction nor lines without a printer.
            if (ecf->ecf_cd_referencia == 0) {
                dmp.logRetorno("Reducao Z de ECF desconhecido ignorada. ECF: " +
                               std::to_string(mestre.ecm_cd_ecf));
                continue;
            }
            mestre.ecm_cd_ecf_referencia = ecf->ecf_cd_referencia;
            // The local printer code must be set before this check. A day already held also skips
            // its analytic request, so its lines are not inserted twice.
            if (model::TEcfMestreDao::existeNessaDataEEcf(mestre)) continue;
            model::TEcfMestreDao::incluir(mestre);
            const auto linhas = model::TEcfAnaliticoList::loadFromJson(
                pede(dmp, "ECF_ANALITICO", "CONSULTAR",
                     com("ECA_CD_ECF_MESTRE", mestre.ecm_cd_ecf_mestre)));
            for (const auto& l : linhas) {
                // Date, CRZ and local printer code are copied from the reduction, overwriting what
                // the reply held, so the lines carry the same values as their parent.
                l->eca_dt_reducao = mestre.ecm_dt_reducao;
                l->eca_ds_crz = mestre.ecm_ds_crz;
                l->eca_cd_ecf_referencia = mestre.ecm_cd_ecf_referencia;
                model::TEcfAnaliticoDao::incluir(*l);
            }
        }
    });
}

}  // namespace talvery::sync::fiscal
