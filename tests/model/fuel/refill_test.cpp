// The calibration cards and the ANP codes refilled as the initial configuration does it, in one
// transaction: the table emptied, then the cards one by one (read, then update or insert) and
// the ANP codes in one list insert. A refused row undoes the whole refill.
#include "model/fuel/anp.hpp"
#include "model/fuel/cartao_afericao.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "framework/persistence/utils_list.hpp"
#include "fuel_database.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;

struct RefillCase {
    const char* name;
    const char* reply;
    std::optional<std::string> rows;  // the table afterwards; nullopt: the refill fails
};

class RefillTest : public FuelDatabaseTest {
  protected:
    // Runs `refill` in a transaction of the local connection; false when it failed and was
    // rolled back.
    bool inTransaction(const std::function<void()>& refill) {
        db::Transaction tx(conn_);
        try {
            refill();
        } catch (const std::exception&) {
            return false;  // the transaction rolls back as it goes out of scope
        }
        tx.commit();
        return true;
    }

    void expectOutcome(const RefillCase& c, bool ok, const std::string& before,
                       const std::string& table) {
        EXPECT_FALSE(conn_.inTransaction());
        EXPECT_EQ(ok, c.rows.has_value());
        EXPECT_EQ(table, c.rows.value_or(before));
    }
};

class CardRefill : public RefillTest, public ::testing::WithParamInterface<RefillCase> {
  protected:
    std::string cards() {
        return scalar("select coalesce(string_agg(cid_cd_cartao_identfid || ':' ||"
                      " cid_ds_descricao || ':' || cid_ds_codigo, ' ' order by"
                      " cid_cd_cartao_identfid), '') from cartao_afericao");
    }
};

TEST_P(CardRefill, TheTableEndsAsTheReplyWithTheLaterOfTwoEntriesOrAsBefore) {
    execute("insert into cartao_afericao values (1, 'Antigo', 'A1'), (7, 'Velho', 'V7')");
    const std::string before = cards();

    const bool ok = inTransaction([&] {
        const auto list = TUtilsList<TCartaoAfericao>::loadFromJson(GetParam().reply);
        TCartaoAfericaoDao::limpaTabela();
        for (const auto& card : list) {
            const auto local = TCartaoAfericaoDao::Read(card->cid_cd_cartao_identfid);
            if (!local->cid_ds_descricao.empty()) {
                TCartaoAfericaoDao::alterar(*card);
            } else {
                TCartaoAfericaoDao::incluir(*card);
            }
        }
    });
    expectOutcome(GetParam(), ok, before, cards());
    if (ok) {
        EXPECT_EQ(logged("delete from CARTAO_AFERICAO").size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, CardRefill,
    ::testing::Values(
        RefillCase{"IdentifierSevenTwice",
                   R"({"RET":"0","OBJ":[)"
                   R"({"CID_CD_CARTAO_IDENTFID":1,"CID_DS_DESCRICAO":"Bico 1","CID_DS_CODIGO":"C1"},)"
                   R"({"CID_CD_CARTAO_IDENTFID":7,"CID_DS_DESCRICAO":"Primeiro","CID_DS_CODIGO":"P7"},)"
                   R"({"CID_CD_CARTAO_IDENTFID":9,"CID_DS_DESCRICAO":"Nove","CID_DS_CODIGO":"N9"},)"
                   R"({"CID_CD_CARTAO_IDENTFID":7,"CID_DS_DESCRICAO":"Segundo","CID_DS_CODIGO":"S7"}]})",
                   "1:Bico 1:C1 7:Segundo:S7 9:Nove:N9"},
        RefillCase{"EmptyList", R"({"RET":"0","OBJ":[]})", ""},
        // A required text the cloud left empty is stored as the empty text.
        RefillCase{"EmptyDescription",
                   R"({"OBJ":[{"CID_CD_CARTAO_IDENTFID":3,"CID_DS_DESCRICAO":"Tres","CID_DS_CODIGO":"T3"},)"
                   R"({"CID_CD_CARTAO_IDENTFID":4,"CID_DS_DESCRICAO":"","CID_DS_CODIGO":"Q4"}]})",
                   "3:Tres:T3 4::Q4"},
        RefillCase{"NoCode",
                   R"({"OBJ":[{"CID_CD_CARTAO_IDENTFID":3,"CID_DS_DESCRICAO":"Tres"}]})",
                   "3:Tres:"},
        // A row the table refuses undoes the rows written before it.
        RefillCase{"DescriptionOver35",
                   R"({"OBJ":[{"CID_CD_CARTAO_IDENTFID":3,"CID_DS_DESCRICAO":"Tres","CID_DS_CODIGO":"T3"},)"
                   R"({"CID_CD_CARTAO_IDENTFID":4,"CID_DS_DESCRICAO":"123456789012345678901234567890123456",)"
                   R"("CID_DS_CODIGO":"Q4"}]})",
                   std::nullopt},
        RefillCase{"CodeOver20",
                   R"({"OBJ":[{"CID_CD_CARTAO_IDENTFID":3,"CID_DS_DESCRICAO":"Tres",)"
                   R"("CID_DS_CODIGO":"123456789012345678901"}]})",
                   std::nullopt},
        RefillCase{"NotAPacket", "<html>", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class AnpRefill : public RefillTest, public ::testing::WithParamInterface<RefillCase> {
  protected:
    std::string codes() {
        return scalar("select coalesce(string_agg(anp_ds_codigo_anp || ':' || anp_ds_produto,"
                      " ' ' order by anp_ds_codigo_anp), '') from anp");
    }
};

TEST_P(AnpRefill, TheTableEndsAsTheReplyOrAsBefore) {
    execute("insert into anp values ('810101001', 'GASOLINA C COMUM')");
    const std::string before = codes();

    const bool ok = inTransaction([&] {
        const auto list = TUtilsList<TAnp>::loadFromJson(GetParam().reply);
        TAnpDao::limpaTabela();
        TAnpDao::incluir(list);
    });
    expectOutcome(GetParam(), ok, before, codes());
    EXPECT_EQ(logged("delete   from ANP").size(), 1u);
    // The whole list is one statement; an empty list runs none.
    EXPECT_EQ(logged("INSERT INTO ANP").size(), std::string(GetParam().name) == "EmptyList" ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, AnpRefill,
    ::testing::Values(
        RefillCase{"NewCodes",
                   R"({"RET":"0","OBJ":[)"
                   R"({"ANP_DS_CODIGO_ANP":"820101034","ANP_DS_PRODUTO":"OLEO DIESEL B S10"},)"
                   R"({"ANP_DS_CODIGO_ANP":"810101001","ANP_DS_PRODUTO":"GASOLINA C"},)"
                   R"({"ANP_DS_CODIGO_ANP":"210203001","ANP_DS_PRODUTO":"GLP"}]})",
                   "210203001:GLP 810101001:GASOLINA C 820101034:OLEO DIESEL B S10"},
        RefillCase{"EmptyList", R"({"RET":"0","OBJ":[]})", ""},
        // A code the list names twice is written once: the first stands.
        RefillCase{"CodeTwice",
                   R"({"OBJ":[{"ANP_DS_CODIGO_ANP":"820101034","ANP_DS_PRODUTO":"DIESEL"},)"
                   R"({"ANP_DS_CODIGO_ANP":"820101034","ANP_DS_PRODUTO":"DIESEL S10"}]})",
                   "820101034:DIESEL"},
        // A required text the cloud left empty is stored as the empty text.
        RefillCase{"EmptyName",
                   R"({"OBJ":[{"ANP_DS_CODIGO_ANP":"820101034","ANP_DS_PRODUTO":""}]})",
                   "820101034:"},
        // A row the table refuses undoes the whole list and the emptying.
        RefillCase{"CodeOverNine",
                   R"({"OBJ":[{"ANP_DS_CODIGO_ANP":"820101034","ANP_DS_PRODUTO":"DIESEL"},)"
                   R"({"ANP_DS_CODIGO_ANP":"8201010345","ANP_DS_PRODUTO":"DIESEL S10"}]})",
                   std::nullopt},
        RefillCase{"NameOver95",
                   R"({"OBJ":[{"ANP_DS_CODIGO_ANP":"820101034","ANP_DS_PRODUTO":")"
                   R"(DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD"}]})",
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::model::test
