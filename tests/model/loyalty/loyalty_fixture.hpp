// The fixture of the promotion and coupon tests: a database with the schema the service builds,
// every class the running program registers, the reply packets of packets/, and the few calls
// a download step makes for one record.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "app/aplicacao.hpp"
#include "framework/persistence/registry.hpp"
#include "framework/persistence/utils_list.hpp"
#include "model/company/company_database.hpp"
#include "model/loyalty/cupom_desconto.hpp"
#include "model/loyalty/cupom_desconto_produto_dao.hpp"
#include "model/loyalty/promocao.hpp"
#include "model/loyalty/promocao_beneficio_dao.hpp"
#include "model/loyalty/promocao_item_dao.hpp"

namespace talvery::model::test {

// A reply packet of packets/.
inline std::string packet(const std::string& name) {
    std::ifstream in(std::string(TALVERY_LOYALTY_PACKETS) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().empty()) throw std::runtime_error("no packet " + name);
    return text.str();
}

// What the promotion step writes for one reply: the header, then items and benefits replaced.
inline void gravarPromocao(const std::string& reply, bool inclusao) {
    const TPromocao promocao(reply);
    if (inclusao) {
        TPromocaoDao::incluir(promocao, false);
    } else {
        TPromocaoDao::alterar(promocao, false);
    }
    const auto codigo = promocao.prm_cd_promocao;
    TPromocaoItemDao::excluirListaPorPromocao(codigo);
    TPromocaoItemDao::incluirListaEmPromocaoItem(
        codigo, persistence::TUtilsList<TPromocaoItem>::loadFromJsonByTag(reply, "ITENS_VINCULADOS"));
    TPromocaoBeneficioDao::excluirListaPorPromocao(codigo);
    TPromocaoBeneficioDao::incluirListaEmPromocaoBeneficio(
        codigo, persistence::TUtilsList<TPromocaoBeneficio>::loadFromJsonByTag(reply, "BENEFICIOS"));
}

// What the coupon step writes for one reply: the coupon, then its products replaced.
inline void gravarCupom(const std::string& reply, bool inclusao) {
    const TCupomDesconto cupom(reply);
    if (inclusao) {
        TCupomDescontoDao::incluir(cupom, false);
    } else {
        TCupomDescontoDao::alterar(cupom, false);
    }
    TCupomDescontoProdutoDao::excluirListaPorTabelaRef(cupom.cud_cd_cupom_desconto);
    TCupomDescontoProdutoDao::inclurListaEmTabelaRef(
        cupom.cud_cd_cupom_desconto,
        persistence::TUtilsList<TCupomDescontoProduto>::loadFromJsonByTag(reply,
                                                                          "PRODUTO_PERMITIDO"));
}

class LoyaltyDatabaseTest : public CompanyDatabaseTest {
  protected:
    void SetUp() override {
        CompanyDatabaseTest::SetUp();
        app::registrarEntidades(persistence::EntityRegistry::global());
    }

    // The single value of a query, "<null>" for SQL NULL.
    std::string value(const std::string& sql) {
        const auto r = conn_.exec(sql);
        return r.isNull(0, 0) ? std::string("<null>") : r.getText(0, 0);
    }
};

}  // namespace talvery::model::test
