// The POS-terminal download over the shared per-record frame.
#include "sync/prices/pos_consultar_item.hpp"

#include <string_view>

#include "model/prices/pos_dao.hpp"
#include "sync/common/baixa_registro.hpp"

namespace talvery::sync {

namespace {

// Describes a POS terminal to the shared download frame by its table name, key member and fetch,
// and leaves BaixaRegistro to carry out the operation the walk asks for.
constexpr std::string_view kRotina = "POS";
constexpr std::string_view kFuncaoConsultarItem = "CONSULTAR_ITEM";
constexpr std::string_view kMembroId = "POS_CD_POS";
constexpr std::string_view kTabela = "POS";

}  // namespace

DownloadStep pos_consultar_item(service::Tdmp& dmp) {
    return [&dmp](int ppos_cd_pos, Tmd5 Tipo) {
        // Neither excluir nor filhos is set: the terminal is handled as a single row, with no
        // child lists to clear or write.
        Baixa<model::TPos> baixa;
        baixa.tabela = kTabela;
        baixa.chave = &model::TPos::pos_cd_pos;
        baixa.buscar = [&dmp](int id) {
            return BuscaPorIdLido(dmp, kRotina, kFuncaoConsultarItem, kMembroId, id);
        };
        return BaixaRegistro<model::TPos, model::TPosDao>(dmp, ppos_cd_pos, Tipo, baixa);
    };
}

}  // namespace talvery::sync
