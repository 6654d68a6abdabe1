// The card-administrator download: the administrator and its two child lists from the members
// of the same reply.
#include "sync/prices/administradora_consultar_item.hpp"

#include <string>
#include <string_view>

#include "model/prices/administradora_dao.hpp"
#include "model/prices/administradora_parcelamento_dao.hpp"
#include "model/prices/administradora_programado_dao.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/lista_membro.hpp"
#include "sync/common/pendente.hpp"
#include "sync/prices/do_site.hpp"

namespace talvery::sync {

namespace {

using model::TAdministradora;
using model::TAdministradoraDao;
using model::TAdministradoraParcelamentoDao;
using model::TAdministradoraProgramadoDao;

// Downloads one card administrator and keeps two child lists in step with it. The step fills a
// Baixa record whose callbacks fetch the reply, adjust the parsed administrator, write the lists
// from that reply, or remove the lot. The lists hang on different keys: the schedule on the local
// reference adm_ds_referencia, the instalment plans on the cloud code adm_cd_administradora. Both
// helpers therefore need an administrator with the two fields filled in.
constexpr std::string_view kRotina = "ADMINISTRADORA";
constexpr std::string_view kFuncaoConsultarItem = "CONSULTAR_ITEM";
constexpr std::string_view kMembroId = "ADM_CD_ADMINISTRADORA";
constexpr std::string_view kTabela = "ADMINISTRADORA";
constexpr std::string_view kMembroProgramado = "PROGRAMADO";
constexpr std::string_view kMembroParcelamento = "PARCELAMENTO";

// The row first, then what hangs on it.
void excluiAdministradora(int id) {
    // The whole row is read because the schedule is deleted by adm_ds_referencia, which the id
    // alone does not give.
    const auto administradora = TAdministradoraDao::Read(id);
    // A code of 0 or less means no such row is stored; returning here keeps the deletes below from
    // running on keys that came from no record.
    if (administradora->adm_cd_administradora <= 0) return;
    TAdministradoraDao::excluir(*administradora);
    TAdministradoraProgramadoDao::excluirListaPorAdministraoda(administradora->adm_ds_referencia);
    TAdministradoraParcelamentoDao::excluirListaPorAdministradora(
        administradora->adm_cd_administradora);
}

void gravaFilhos(const TAdministradora& administradora, const json::Value& retorno, Tmd5 Tipo) {
    // Old rows are cleared just for _UPDATE. An _INSERT goes straight to adding, counting on no
    // rows being stored under this key yet.
    if (Tipo == Tmd5::_UPDATE) {
        TAdministradoraProgramadoDao::excluirListaPorAdministraoda(
            administradora.adm_ds_referencia);
    }
    TAdministradoraProgramadoDao::inclurListaEmAdministradora(
        administradora.adm_ds_referencia,
        ListaDoMembro<model::TAdministradoraProgramado>(retorno, kMembroProgramado));
    if (Tipo == Tmd5::_UPDATE) {
        TAdministradoraParcelamentoDao::excluirListaPorAdministradora(
            administradora.adm_cd_administradora);
    }
    TAdministradoraParcelamentoDao::inclurListaEmAdministradora(
        administradora.adm_cd_administradora,
        ListaPorId<model::TAdministradoraParcelamento, TAdministradoraParcelamentoDao>(
            retorno, kMembroParcelamento));
}

}  // namespace

DownloadStep administradora_consultar_item(service::Tdmp& dmp) {
    return [&dmp](int padm_cd_administradora, Tmd5 Tipo) {
        Baixa<TAdministradora> baixa;
        baixa.tabela = kTabela;
        baixa.chave = &TAdministradora::adm_cd_administradora;
        baixa.buscar = [&dmp](int id) {
            return BuscaPorIdLido(dmp, kRotina, kFuncaoConsultarItem, kMembroId, id);
        };
        baixa.excluir = excluiAdministradora;
        // The reply's construction has already set the TEF-brand flag to "N"; a brand the site
        // configured and has not sent yet keeps its value and its flag, or the brand upload
        // would never send it.
        baixa.preparar = [](TAdministradora& administradora, const RetornoNuvem&, Tmd5) {
            // The reply's value arrives in adquirente and is copied to the field the row is
            // written with.
            administradora.adm_cd_adquirente = administradora.adquirente;
            // The rule passed is the very condition the brand upload selects by (flag 'S', an idt,
            // a non-empty brand), so download and upload agree on which brands are still waiting.
            MantemPendente(kBandeiraTefDoSite, administradora.adm_cd_administradora, administradora,
                           &TAdministradora::adm_ds_bandeira_tef,
                           &TAdministradora::adm_fl_bandeira_tef_configurada);
        };
        // This callback is not given the change type, so the lambda carries Tipo along for
        // gravaFilhos to choose between replacing and adding.
        baixa.filhos = [Tipo](const TAdministradora& administradora, const RetornoNuvem& retorno) {
            gravaFilhos(administradora, retorno.objeto(), Tipo);
        };
        return BaixaRegistro<TAdministradora, TAdministradoraDao>(dmp, padm_cd_administradora, Tipo,
                                                                  baixa);
    };
}

}  // namespace talvery::sync
