// The product-group download with its sub-groups.
#include "sync/products/grupo_consultar_item.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "model/products/produto_grupo_dao.hpp"
#include "model/products/sub_grupo_dao.hpp"
#include "service/integration/envio_pacote.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/lista_membro.hpp"

namespace talvery::sync {

namespace {

using model::TProdutoGrupo;
using model::TProdutoGrupoDao;
using model::TSubGrupoDao;

constexpr std::string_view kTabela = "grupos";
constexpr std::string_view kRotina = "PRODUTO_GRUPO";
constexpr std::string_view kFuncao = "CONSULTAR_PDV";
constexpr std::string_view kCampo = "PGR_CD_PRODUTO_GRUPO";
constexpr std::string_view kLogPacote = "grupo_consultar_item: ";
constexpr std::string_view kTagSubGrupos = "SUB_GRUPO";

// The packet is logged before it is sent, so a call that fails still leaves its request in the
// log. For group 12 it is {"PGR_CD_PRODUTO_GRUPO":12}.
std::string buscar(service::Tdmp& dmp, int id) {
    json::Value dados = json::Value::object();
    dados.add(std::string(kCampo), json::Value::number(std::int64_t{id}));
    dmp.logRetorno(std::string(kLogPacote) + json::write(dados));
    return service::TwsTalvery::EnviaPacote(dmp, kRotina, kFuncao, dados, true, true);
}

// The sub-groups are cleared by the group's number before the group is looked up, so they go even
// when the group itself is not stored.
void excluir(int id) {
    TSubGrupoDao::LimpaTabela(id);
    const auto grupo = TProdutoGrupoDao::Read(id);
    if (grupo->pgr_cd_produto_grupo > 0) TProdutoGrupoDao::excluir(*grupo);
}

// A group the cloud sends without a local code is not the site's: nothing of it is written.
void gravar(service::Tdmp& dmp, int id, Tmd5 Tipo) {
    const std::string retorno = buscar(dmp, id);
    const TProdutoGrupo grupo{std::string_view(retorno)};
    // A key of 0 means the reply held no group. That is logged and nothing is written, so a stored
    // group and its sub-groups stay as they were.
    if (grupo.pgr_cd_produto_grupo == 0) {
        LogSemRegistro(dmp, kTabela, id);
        return;
    }
    if (grupo.pgr_ds_referencia.empty()) return;
    if (Tipo == Tmd5::_INSERT) {
        TProdutoGrupoDao::incluir(grupo, false);
    } else {
        TProdutoGrupoDao::alterar(grupo, false);
        // Clearing comes before the list is written below, or sub-groups dropped by the cloud
        // would remain. With 1 and 2 stored and 2 and 3 in the reply, the group ends with 2 and 3.
        TSubGrupoDao::LimpaTabela(grupo.pgr_cd_produto_grupo);
    }
    // Reached by inserts and updates alike, once the group row is written. The list comes from the
    // same reply as the group, with no second call; if it is empty, an updated group ends without
    // sub-groups.
    TSubGrupoDao::incluirListaEmGrupo(
        ListaPorId<model::TSubGrupo, TSubGrupoDao>(retorno, kTagSubGrupos));
}

}  // namespace

DownloadStep grupo_consultar_item(service::Tdmp& dmp) {
    return [&dmp](int id, Tmd5 Tipo) {
        // The group and its sub-groups share this transaction, so an error after the clearing
        // brings the old sub-groups back.
        return BaixaEmTransacao(dmp, RegistroDaCaminhada(dmp, kTabela, id), [&] {
            if (Tipo == Tmd5::_DELETE) {
                excluir(id);
            } else {
                gravar(dmp, id, Tipo);
            }
        });
    };
}

}  // namespace talvery::sync
