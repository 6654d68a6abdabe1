// The term's special prices from the cloud: the term's DESCONTOS rows written again, row by row,
// from the dataset, each product group the site lacks added on the way.
#include "sync/prices/atualizar_prazo_preco_especial.hpp"

#include <cstdint>
#include <exception>
#include <string>

#include "framework/persistence/generic_dao.hpp"
#include "service/integration/depara.hpp"

namespace talvery::sync {

namespace {

using persistence::GenericDaoEngine;
using service::TwsTalvery::PesquisaIDT;
using service::TwsTalvery::PesquisaReferencia;

// Rewrites the DESCONTOS rows of one payment term from a cloud dataset. The term's local code is
// turned into a cloud identifier to open the dataset; the old rows are then deleted by local code,
// and incluiLinha inserts one row per record, translating identifiers back through codigo. The
// delete waits until the dataset has opened with success, so a failed call costs no stored prices.
constexpr std::string_view kParametro = "pra_cd_prazo";
constexpr std::string_view kSemCliente = "00000";
constexpr std::string_view kSemGrupo = "000";
constexpr std::string_view kSemPrazo = "000";
constexpr std::string_view kSemProduto = "00000";
constexpr std::string_view kSim = "S";
constexpr std::string_view kNao = "N";

constexpr std::string_view kSqlExcluiPrazo = "delete from DESCONTOS where codpra = $1";
constexpr std::string_view kSqlExisteGrupo = "select codi from grupos where codi = $1";
constexpr std::string_view kSqlIncluiGrupo = "insert into GRUPOS (CODI, GRUPO) values ($1, $2)";
constexpr std::string_view kSqlIncluiDesconto =
    "insert into DESCONTOS (CODCLI, CODGRU, CODPRA, DES_FL_PRODUTO, CODPRO, TIPO, PERCENTUAL, "
    "PPE_CD_CLIENTE_GRUPO) values ($1, $2, $3, $4, $5, $6, $7, $8)";

// The local code of the record of kind `tabela` the identifier names, `nenhum` for 0.
std::string codigo(service::Tdmp& dmp, std::string_view tabela, std::int32_t idt,
                   std::string_view nenhum) {
    // An identifier of 0 stands for no reference and skips the lookup: a customer of 0 gives
    // "00000".
    return idt == 0 ? std::string(nenhum) : PesquisaReferencia(dmp, tabela, idt);
}

void incluiLinha(service::Tdmp& dmp, cloud::TJsonClientDataSet& jcds) {
    // The number just tells whether the record names a group; the local code comes with the record
    // in pgr_ds_referencia, so no lookup is needed.
    const std::int32_t grupo = jcds.FieldByName("ppe_cd_produto_grupo").AsInteger();
    const std::string referenciaGrupo = jcds.FieldByName("pgr_ds_referencia").AsString();
    // Checked against the table for each record, so a group named by several records is added by
    // the first and found by the next.
    if (grupo != 0 && GenericDaoEngine::executaSql(kSqlExisteGrupo, {referenciaGrupo}).eof()) {
        GenericDaoEngine::executaUpdateInsert(
            kSqlIncluiGrupo,
            {referenciaGrupo, jcds.FieldByName("pgr_ds_produto_grupo").AsString()});
    }
    const std::int32_t produto = jcds.FieldByName("ppe_cd_produto").AsInteger();
    // The values must follow the column order of kSqlIncluiDesconto. A record with group 12,
    // reference "012" and product 0 is stored with CODGRU "012", DES_FL_PRODUTO "N" and CODPRO
    // "00000".
    GenericDaoEngine::executaUpdateInsert(
        kSqlIncluiDesconto,
        {codigo(dmp, "CLIENTE", jcds.FieldByName("ppe_cd_cliente").AsInteger(), kSemCliente),
         grupo == 0 ? std::string(kSemGrupo) : referenciaGrupo,
         codigo(dmp, "PRAZO", jcds.FieldByName("ppe_cd_prazo").AsInteger(), kSemPrazo),
         std::string(produto != 0 ? kSim : kNao), codigo(dmp, "PRODUTO", produto, kSemProduto),
         jcds.FieldByName("ppe_fl_tipo").AsString(),
         jcds.FieldByName("ppe_vl_pr_percentual").AsFloat(),
         jcds.FieldByName("ppe_cd_cliente_grupo").AsInteger()});
}

}  // namespace

bool AtualizarPrazoPrecoEspecial(service::Tdmp& dmp,
                                 cloud::TJsonClientDataSet& jcdsPrazoPrecoEspecial,
                                 std::string_view pCodPra) {
    cloud::TJsonClientDataSet& jcds = jcdsPrazoPrecoEspecial;
    try {
        jcds.Close();
        // Drops the parameters of an earlier opening, so the caller can pass the same dataset for
        // one term after another.
        jcds.Params.Clear();
        jcds.Params.Add(std::string(kParametro), dataset::FieldType::Integer,
                        std::int64_t{PesquisaIDT(dmp, "PRAZO", pCodPra)});
        // A reply that did not arrive or was not read is no list: the term keeps its prices.
        if (!jcds.AbrirComSucesso()) return true;
        // An accepted reply with no rows still gets here, and the term then ends with no special
        // prices.
        GenericDaoEngine::executaUpdateInsert(kSqlExcluiPrazo, {std::string(pCodPra)});
        for (jcds.First(); !jcds.Eof(); jcds.Next()) incluiLinha(dmp, jcds);
    } catch (const std::exception& erro) {
        dmp.logErroRetorno(erro.what());
    }
    return true;
}

}  // namespace talvery::sync
