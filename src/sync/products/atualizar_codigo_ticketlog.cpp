// The fleet-card product codes: the partner's numbering translated by its table, one product at
// a time, rows that hold the code already left alone.
#include "sync/products/atualizar_codigo_ticketlog.hpp"

#include <array>
#include <exception>
#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "json/json.hpp"
#include "model/products/ticketlog_produto.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/lista_membro.hpp"

namespace talvery::sync {

namespace {

using persistence::GenericDaoEngine;

constexpr std::string_view kMembro = "TICKETLOG_PRODUTO";

// The stored code of each of the cloud's numbers 0 to 17.
constexpr std::array<int, 18> kCodigos = {1,  2,  3,  4,  6,  9,  11, 14, 15,
                                          17, 18, 19, 20, 21, 22, 23, 24, 25};

constexpr std::string_view kCodigoLocal =
    "select pin_cd_codigo_ticketlog from produto_integracao where pin_cd_produto = $1";
constexpr std::string_view kAltera =
    "update produto_integracao set pin_cd_codigo_ticketlog = $1 where pin_cd_produto = $2";

}  // namespace

int CodigoTicketlog(int numeroNuvem) {
    if (numeroNuvem < 0) return 0;
    if (numeroNuvem >= static_cast<int>(kCodigos.size())) return numeroNuvem;
    return kCodigos[static_cast<std::size_t>(numeroNuvem)];
}

LoginStep AtualizarCodigoTickeLog(service::Tdmp& dmp) {
    return [&dmp](const std::string& retornoEmpresa) {
        dmp.logRetorno("Atualizando TICKETLOG_PRODUTO ");
        try {
            const json::Value resposta = json::parse(retornoEmpresa);
            if (!resposta.isObject() || !resposta.find(kMembro)) return;
            for (const auto& produto : ListaDoMembro<model::TTicketlogProduto>(resposta, kMembro)) {
                const int codigo = CodigoTicketlog(produto->tlp_cd_codigo_ticketlog);
                if (codigo < 1) continue;
                const auto local =
                    GenericDaoEngine::executaSql(kCodigoLocal, {produto->pro_cd_produto});
                // A product without its row is not given one.
                if (local.eof() || local.asInteger("pin_cd_codigo_ticketlog") == codigo) continue;
                // A code the row refuses leaves that product out; the next one goes on.
                GravaNaRede(dmp, {"produto_integracao", std::to_string(produto->pro_cd_produto)},
                            [&] {
                                GenericDaoEngine::executaUpdateInsert(
                                    kAltera, {codigo, produto->pro_cd_produto});
                            });
            }
        } catch (const std::exception& erro) {
            dmp.logRetorno(std::string("erro AtualizarCodigoTickeLog: ") + erro.what());
        }
    };
}

}  // namespace talvery::sync
