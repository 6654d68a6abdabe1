// The five single-record downloads: one table of what each asks and where it writes, over the
// shared per-record download.
#include "sync/company/consultar_item_simples.hpp"

#include <functional>
#include <string_view>

#include "model/customers/centro_custo.hpp"
#include "model/sales/comanda.hpp"
#include "model/sales/complementos.hpp"
#include "model/sales/observacoes_preparo.hpp"
#include "model/tills/plano_conta_gerencial.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/referencias.hpp"

namespace talvery::sync {

namespace {

// The request of one table's record and the table the log names.
struct Consulta {
    std::string_view tabela;
    std::string_view rotina;
    std::string_view funcao;
    std::string_view membro;  // the request's one member: the identifier, a JSON number
};

constexpr Consulta kCentroCusto{"CENTROCUSTO", "TALVERY_PDV", "CENTRO_CUSTO_CONSULTAR_ITEM",
                                "CCU_CD_CENTRO_CUSTO"};
constexpr Consulta kPlanoContaGerencial{"plano_conta_gerencial", "PLANO_CONTA_GERENCIAL",
                                        "CONSULTAR_ITEM", "PLG_CD_PLANO_CONTA"};
constexpr Consulta kComanda{"comanda", "COMANDA", "CONSULTAR_PDV", "CMD_CD_COMANDA"};
constexpr Consulta kComplementos{"complementos", "COMPLEMENTOS", "CONSULTAR_ITEM",
                                 "CPM_CD_COMPLEMENTO"};
constexpr Consulta kObservacoesPreparo{"observacoes_preparo", "OBSERVACOES_PREPARO",
                                       "CONSULTAR_ITEM", "OBP_CD_OBSERVACAO"};

// A customer names its management account: an account customers name stays, marked inactive.
constexpr Referencia kClientesDaConta[] = {{"clientes", "cli_cd_plano_conta_gerencial"}};
// Must keep static storage: the step holds only a pointer to it and reads it on later runs.
constexpr Referencias kReferenciasConta{.tabela = "plano_conta_gerencial",
                                        .coluna = "plg_cd_plano_conta",
                                        .proprias = kClientesDaConta,
                                        .inativa = "plg_bl_ativo",
                                        .valorInativo = "false"};

// Builds one table's step from its request and a pointer to the key member, which serves both to
// find the row and to read the key of a record. The last two arguments are optional: without them
// the table has no inactive rule and no check of referencing rows.
template <class T>
DownloadStep consultaItem(service::Tdmp& dmp, const Consulta& consulta,
                          persistence::TGenericEntity::Integer T::*chave,
                          std::function<bool(const T&)> inativo = {},
                          const Referencias* referencias = nullptr) {
    Baixa<T> baixa;
    baixa.tabela = consulta.tabela;
    baixa.chave = chave;
    // The request is copied into the handler, since the step outlives this call; its views point
    // at string literals, so the copy stays valid.
    baixa.buscar = [&dmp, consulta](int id) {
        return BuscaPorIdLido(dmp, consulta.rotina, consulta.funcao, consulta.membro, id);
    };
    baixa.inativo = std::move(inativo);
    // Left unset for a table without references. Otherwise the key is read through the member
    // pointer, so a record with key 12 asks LiberaExclusao about 12.
    if (referencias) {
        baixa.liberar = [&dmp, referencias, chave](const T& registro) {
            return LiberaExclusao(dmp, *referencias, registro.*chave);
        };
    }
    // The handlers move into the step and live as long as it does, while dmp is held by reference.
    return [&dmp, baixa = std::move(baixa)](int id, Tmd5 Tipo) {
        return BaixaRegistro<T>(dmp, id, Tipo, baixa);
    };
}

}  // namespace

// The record type is deduced from the member pointer, so the key passed also decides which model
// is loaded and written.
DownloadStep centro_custo_consultar_item(service::Tdmp& dmp) {
    return consultaItem(dmp, kCentroCusto, &model::TCentroCusto::ccu_cd_centro_custo);
}

DownloadStep plano_conta_gerencial_consultar_item(service::Tdmp& dmp) {
    // The type is spelled out because a lambda cannot take part in deducing the std::function
    // parameter.
    return consultaItem<model::TPlanoContaGerencial>(
        dmp, kPlanoContaGerencial, &model::TPlanoContaGerencial::plg_cd_plano_conta,
        [](const model::TPlanoContaGerencial& conta) { return !conta.plg_bl_ativo; },
        &kReferenciasConta);
}

// Its function name differs from the other tables': id 5 sends {"CMD_CD_COMANDA": 5} to COMANDA /
// CONSULTAR_PDV.
DownloadStep consultar_comanda(service::Tdmp& dmp) {
    return consultaItem(dmp, kComanda, &model::TComanda::cmd_cd_comanda);
}

DownloadStep consultar_complementos(service::Tdmp& dmp) {
    return consultaItem(dmp, kComplementos, &model::TComplementos::cpm_cd_complemento);
}

// With no inactive rule passed, only a _DELETE from the walk asks for this row's removal.
DownloadStep consultar_observacoes_preparo(service::Tdmp& dmp) {
    return consultaItem(dmp, kObservacoesPreparo, &model::TObservacoesPreparo::obp_cd_observacao);
}

}  // namespace talvery::sync
