// The tax-number blacklist replaced whole from the cloud's list in one transaction, and a
// customer's boats replaced per customer, through their data-access classes on the site schema.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "customers_database.hpp"
#include "framework/persistence/utils_list.hpp"
#include "model/customers/cliente_embarcacao_dao.hpp"
#include "model/customers/cliente_lista_negra_dao.hpp"
#include "platform/database/connection.hpp"
#include "platform/database/errors.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;

// Tests the blacklist and boat data-access classes through two replacement sequences held by the
// fixture, each deleting first and inserting second within one transaction. The commit comes last,
// so an exception from any step leaves the stored rows as they were. Blacklist cases pair a cloud
// reply with the list expected afterwards, while the boat tests start from boats of two customers
// so that replacing one customer's can be seen to spare the other's.
class ListaNegraEmbarcacaoTest : public CustomersDatabaseTest {
  protected:
    // The blacklist step's replacement of the local list by a reply: every stored row deleted
    // by its tax number, every entry inserted, one statement each, all or nothing.
    void substituirListaNegra(const std::string& reply) {
        // Opened before the first delete. If a later step throws, the object is destroyed without
        // a commit and the deletes are undone with the rest.
        db::Transaction tx(conn_);
        for (const auto& entrada : TClienteListaNegraDao::consultarTodos()) {
            TClienteListaNegraDao::excluir(*entrada);
        }
        for (const auto& entrada : TUtilsList<TClienteListaNegra>::loadFromJson(reply)) {
            TClienteListaNegraDao::incluir(*entrada, false);
        }
        tx.commit();
    }

    std::vector<std::string> listaNegra() {
        // A dash marks a null remark, so an entry with an empty number and no remark reads as a
        // colon and a dash. Ordering by the key shows entries in the order they were inserted,
        // which keeps the two rows of a repeated number distinguishable.
        return rows(
            "select cln_ds_cnpj_cpf || ':' || coalesce(cln_ds_observacao, '-') from "
            "pessoa_lista_negra order by cln_cd_cliente_lista_negra");
    }

    // The customer download's boat part: the customer's boats out, the packet's in.
    void substituirEmbarcacoes(std::int32_t cliente, const TClienteEmbarcacaoDao::List& barcos) {
        db::Transaction tx(conn_);
        TClienteEmbarcacaoDao::excluirListaPorCliente(cliente);
        TClienteEmbarcacaoDao::incluirLista(barcos);
        tx.commit();
    }

    std::vector<std::string> embarcacoes() {
        // The key is joined into text before sorting, so the order is textual: a boat with key 10
        // would come before one with key 2.
        return rows(
            "select cle_cd_cliente_embarcacao || ':' || cle_cd_cliente || ':' || "
            "cle_ds_embarcacao || ':' || cle_bl_ativo from cliente_embarcacao order by 1");
    }
};

struct ListaCase {
    const char* name;
    std::string reply;
    std::vector<std::string> depois;  // empty with `recusada`: the old list stays whole
    bool recusada = false;
};

class ListaNegra : public ListaNegraEmbarcacaoTest,
                   public ::testing::WithParamInterface<ListaCase> {};

TEST_P(ListaNegra, ReplacesTheWholeListOrNothing) {
    // Two local rows of one number: the first delete takes both, the second finds none.
    conn_.exec(
        "insert into pessoa_lista_negra (cln_ds_cnpj_cpf, cln_ds_observacao) values"
        " ('11111111111', 'velho'), ('22222222000100', null), ('11111111111', 'de novo')");
    // Taken before the attempt, so that a refused reply can be compared with the exact list it
    // must leave.
    const auto antes = listaNegra();
    if (GetParam().recusada) {
        EXPECT_THROW(substituirListaNegra(GetParam().reply), db::DatabaseError);
        EXPECT_EQ(listaNegra(), antes);
    } else {
        substituirListaNegra(GetParam().reply);
        EXPECT_EQ(listaNegra(), GetParam().depois);
    }
    // Holds on both paths: neither a commit nor an exception may leave the connection inside a
    // transaction.
    EXPECT_FALSE(conn_.inTransaction());
}

// The column takes a number of 20 characters and refuses one of 21. The refused reply puts a valid
// entry first, so the test also shows that an insert which had already succeeded is undone.
INSTANTIATE_TEST_SUITE_P(
    Replies, ListaNegra,
    ::testing::Values(
        ListaCase{"EmptyReply", R"({"RET":"0","OBJ":[]})", {}},
        ListaCase{"OneNumberTwice",
                  R"({"RET":"0","OBJ":[{"CLN_DS_CNPJ_CPF":"33333333333","CLN_DS_OBSERVACAO":"a"},)"
                  R"({"CLN_DS_CNPJ_CPF":"11111111111"},)"
                  R"({"CLN_DS_CNPJ_CPF":"33333333333","CLN_DS_OBSERVACAO":"b"}]})",
                  {"33333333333:a", "11111111111:-", "33333333333:b"}},
        ListaCase{"NumberOfTwentyCharacters",
                  R"({"RET":"0","OBJ":[{"CLN_DS_CNPJ_CPF":"12345678901234567890",)"
                  R"("CLN_DS_OBSERVACAO":")" + std::string(300, 'o') + "\"}]}",
                  {"12345678901234567890:" + std::string(300, 'o')}},
        // The number is NOT NULL without a default: an empty one is stored as the empty text.
        ListaCase{"EmptyNumber",
                  R"({"RET":"0","OBJ":[{"CLN_DS_CNPJ_CPF":"44444444444"},)"
                  R"({"CLN_DS_CNPJ_CPF":""}]})",
                  {"44444444444:-", ":-"}},
        ListaCase{"NumberOfTwentyOneCharacters",
                  R"({"RET":"0","OBJ":[{"CLN_DS_CNPJ_CPF":"44444444444"},)"
                  R"({"CLN_DS_CNPJ_CPF":"123456789012345678901"}]})",
                  {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

std::unique_ptr<TClienteEmbarcacao> barco(std::int32_t key, std::int32_t cliente,
                                          std::string nome) {
    auto b = std::make_unique<TClienteEmbarcacao>();
    b->cle_cd_cliente_embarcacao = key;
    b->cle_cd_cliente = cliente;
    b->cle_ds_inscricao_capitania = "CP-" + std::to_string(key);
    b->cle_ds_inscricao_ibama = "IB-" + std::to_string(key);
    // Odd keys are active and even ones are not, so both values of the flag occur: boat 2 reads
    // false and boat 5 reads true.
    b->cle_bl_ativo = key % 2 == 1;
    b->cle_ds_embarcacao = std::move(nome);
    return b;
}

class Embarcacoes : public ListaNegraEmbarcacaoTest {
  protected:
    // Customer 10 starts with boats 1 and 2, and customer 20 with boat 3.
    void SetUp() override {
        ListaNegraEmbarcacaoTest::SetUp();
        TClienteEmbarcacaoDao::List inicial;
        inicial.push_back(barco(1, 10, "Maré"));
        inicial.push_back(barco(2, 10, "Vento"));
        inicial.push_back(barco(3, 20, "Âncora"));
        TClienteEmbarcacaoDao::incluirLista(inicial);
    }
};

TEST_F(Embarcacoes, ReplacedPerCustomerWithTheCallersListLeftWhole) {
    TClienteEmbarcacaoDao::List barcos;
    barcos.push_back(barco(2, 10, "Vento II"));
    barcos.push_back(barco(5, 10, "Brisa"));
    // Boats 1 and 2 go, then 2 returns under its new name and 5 is added. Key 2 can be used again
    // only because the delete runs before the insert.
    substituirEmbarcacoes(10, barcos);
    EXPECT_EQ(embarcacoes(), (std::vector<std::string>{"2:10:Vento II:false", "3:20:Âncora:true",
                                                        "5:10:Brisa:true"}));
    // The list is passed by const reference, unlike the link lists of vehicles, which are moved
    // in, so the caller can go on using its boats.
    ASSERT_EQ(barcos.size(), 2u) << "the list stays the caller's";
    EXPECT_EQ(barcos[1]->cle_ds_embarcacao, "Brisa");

    // A packet without boats: the customer's go, none come; a customer without boats is a no-op.
    substituirEmbarcacoes(10, TUtilsList<TClienteEmbarcacao>::loadFromJsonByTag(
                                  R"({"OBJ":{"CLI_CD_CLIENTE":10}})", "CLIENTE_EMBARCACAO"));
    // Customer 30 has nothing to delete and the list is empty, so both steps must accept having no
    // work.
    substituirEmbarcacoes(30, {});
    EXPECT_EQ(embarcacoes(), std::vector<std::string>{"3:20:Âncora:true"});
}

TEST_F(Embarcacoes, ABoatKeyOfAnotherCustomerRollsTheCustomerBack) {
    const auto antes = embarcacoes();
    TClienteEmbarcacaoDao::List barcos;
    barcos.push_back(barco(6, 10, "Nova"));
    barcos.push_back(barco(3, 10, "Âncora"));
    // Boat 6 goes in, then key 3 collides with the boat of customer 20, because boat keys are
    // unique across customers. The rollback removes boat 6 and brings back boats 1 and 2.
    EXPECT_THROW(substituirEmbarcacoes(10, barcos), db::UniqueViolation);
    EXPECT_EQ(embarcacoes(), antes);
}

TEST_F(Embarcacoes, ReadFromThePacketMember) {
    // The boats come from their own member beside the customer's OBJ, with the array under a
    // nested OBJ. Boat 7 takes the place of boat 3, and customer 10 keeps both of its boats.
    substituirEmbarcacoes(
        20, TUtilsList<TClienteEmbarcacao>::loadFromJsonByTag(
                R"({"OBJ":{"CLI_CD_CLIENTE":20},"CLIENTE_EMBARCACAO":{"OBJ":[)"
                R"({"CLE_CD_CLIENTE_EMBARCACAO":7,"CLE_CD_CLIENTE":20,)"
                R"("CLE_DS_INSCRICAO_CAPITANIA":"CP7","CLE_DS_INSCRICAO_IBAMA":"IB7",)"
                R"("CLE_BL_ATIVO":true,"CLE_DS_EMBARCACAO":"Sereia"}]}})",
                "CLIENTE_EMBARCACAO"));
    EXPECT_EQ(embarcacoes(), (std::vector<std::string>{"1:10:Maré:true", "2:10:Vento:false",
                                                        "7:20:Sereia:true"}));
}

}  // namespace
}  // namespace talvery::model::test
