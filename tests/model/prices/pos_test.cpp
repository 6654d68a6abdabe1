// Payment terminals through the generic operations of TPosDao, keyed by pos_cd_pos.
#include <gtest/gtest.h>

#include <string>

#include "model/prices/pos_dao.hpp"
#include "prices_database.hpp"

namespace talvery::model::test {
namespace {

// Builds a terminal from bare JSON members, without outer braces, by wrapping them in the OBJ
// envelope that the TPos constructor parses. The tests pass these records to TPosDao and then
// check the table with plain SQL, so a fault in Read cannot hide one in incluir or alterar. The
// string_view points into a temporary string that lives only until the return statement ends,
// which is long enough for parsing but not for keeping the view.
TPos terminal(const std::string& members) {
    return TPos(std::string_view(R"({"OBJ":{)" + members + "}}"));
}

using PosDao = PricesDatabaseTest;

TEST_F(PosDao, InsertUpdateAndDeleteGoByTheIdentifier) {
    ASSERT_TRUE(TPosDao::incluir(terminal(R"("pos_cd_pos":1,"pos_ds_md5":"m1",)"
                                          R"("pos_ds_descricao":"CAIXA 1","pos_ds_serial":"S1",)"
                                          R"("pos_fl_ativo":"X")"),
                                 false));
    ASSERT_TRUE(TPosDao::incluir(terminal(R"("pos_cd_pos":2,"pos_ds_md5":"m2",)"
                                          R"("pos_ds_descricao":"CAIXA 2","pos_ds_serial":"S2",)"
                                          R"("pos_fl_ativo":"S")"),
                                 false));
    // The flag is stored as it came: X is neither refused nor turned into S or N.
    EXPECT_EQ(valor("select pos_fl_ativo from pos where pos_cd_pos = 1"), "X");

    ASSERT_TRUE(TPosDao::alterar(terminal(R"("pos_cd_pos":1,"pos_ds_md5":"m1b",)"
                                          R"("pos_ds_descricao":"CAIXA UM","pos_ds_serial":"S1",)"
                                          R"("pos_fl_ativo":"N")"),
                                 false));
    EXPECT_EQ(valor("select pos_ds_md5 || '/' || pos_ds_descricao || '/' || pos_fl_ativo "
                    "from pos where pos_cd_pos = 1"),
              "m1b/CAIXA UM/N");
    // Terminal 2 must keep its description, which shows that the update was limited to the key in
    // the record.
    EXPECT_EQ(valor("select pos_ds_descricao from pos where pos_cd_pos = 2"), "CAIXA 2");

    const auto lido = TPosDao::Read(2);
    EXPECT_EQ(lido->pos_ds_serial, "S2");
    ASSERT_TRUE(TPosDao::excluir(*lido));
    EXPECT_EQ(count("pos"), 1);
    // The total alone would also be 1 if the wrong terminal had been deleted, so the surviving key
    // is checked too.
    EXPECT_EQ(count("pos", "pos_cd_pos = 1"), 1);

    // An identifier without a row reads as 0; its delete and update touch nothing.
    const auto ausente = TPosDao::Read(99);
    EXPECT_EQ(ausente->pos_cd_pos, 0);
    TPosDao::excluir(*ausente);
    TPosDao::alterar(terminal(R"("pos_cd_pos":98,"pos_ds_md5":"m","pos_ds_descricao":"D",)"
                              R"("pos_ds_serial":"S","pos_fl_ativo":"S")"),
                     false);
    // Still 1: the update for key 98 must not fall back to inserting a row.
    EXPECT_EQ(count("pos"), 1);
}

// The serial is NOT NULL without a default: a record without one is stored with the empty text.
TEST_F(PosDao, ARecordWithoutASerialIsStoredWithTheEmptyText) {
    ASSERT_TRUE(TPosDao::incluir(
        terminal(R"("pos_cd_pos":1,"pos_ds_md5":"m2","pos_ds_descricao":"D2","pos_fl_ativo":"S")"),
        false));
    // The brackets make an empty serial visible. A null serial would turn the whole concatenation
    // into null and fail the comparison.
    EXPECT_EQ(valor("select '[' || pos_ds_serial || ']' || pos_ds_descricao from pos"
                    " where pos_cd_pos = 1"),
              "[]D2");
}

TEST_F(PosDao, ARecordTheTableRefusesIsRolledBackAndLeavesTheTable) {
    conn_.exec("insert into pos values (1, 'm', 'D', 'S', 'S')");
    // The transaction is opened by hand on conn_, and the later rollback also undoes what TPosDao
    // did, so both must work on the same connection.
    conn_.exec("begin");
    ASSERT_TRUE(TPosDao::excluir(*TPosDao::Read(1)));
    // Key 1 was freed by the delete just before, so the serial of 300 digits is what remains for
    // the table to refuse.
    EXPECT_ANY_THROW(TPosDao::incluir(
        terminal(R"("pos_cd_pos":1,"pos_ds_md5":"m2","pos_ds_descricao":"D2","pos_fl_ativo":"S",)"
                 R"("pos_ds_serial":")" + std::string(300, '9') + "\""),
        false));
    // This has to come before the next query: after a failed statement PostgreSQL rejects further
    // ones until the transaction is rolled back. It also brings back the deleted row.
    conn_.exec("rollback");
    EXPECT_EQ(valor("select pos_ds_md5 || pos_ds_descricao || pos_ds_serial || pos_fl_ativo "
                    "from pos where pos_cd_pos = 1"),
              "mDSS");
    EXPECT_EQ(count("pos"), 1);
}

}  // namespace
}  // namespace talvery::model::test
