// The transaction of one record on the local connection: read committed, rollback leaves no
// row, commit keeps it, and the handle rules around an already ended transaction.
#include "service/integration/transacao.hpp"

#include <gtest/gtest.h>

#include "service/service_db_fixture.hpp"

namespace talvery::service::test {
namespace {

using namespace TwsTalvery;

// Two connections take part: the tests write through h_.dmp and count through rows(), which sees
// only what has been committed.
class Transacao : public ServiceDbTest {
  protected:
    void SetUp() override {
        // The base set-up comes first, because the next statement already needs conn_ open.
        ServiceDbTest::SetUp();
        conn_.exec("create table registro_baixado (codigo integer)");
        connectDmp();
    }
    std::string rows() { return scalar("select count(*) from registro_baixado"); }
};

TEST_F(Transacao, RolledBackLeavesNoRow) {
    auto t = IniciaTransacao(h_.dmp);
    ExecQry(h_.dmp, "insert into registro_baixado values (1)");
    DesfazTransacao(t);
    EXPECT_EQ(rows(), "0");
    // The function takes the handle by reference and empties it, so the caller cannot end the same
    // transaction twice.
    EXPECT_EQ(t, nullptr);
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
}

TEST_F(Transacao, CommittedKeepsTheRowAndEmptiesTheHandle) {
    auto t = IniciaTransacao(h_.dmp);
    ExecQry(h_.dmp, "insert into registro_baixado values (1)");
    EXPECT_EQ(rows(), "0");  // not visible outside before the commit
    FinalizaTransacao(t);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(rows(), "1");
}

TEST_F(Transacao, RunsReadCommitted) {
    auto t = IniciaTransacao(h_.dmp);
    // The level is checked twice: as the object states it, then as the server reports it. The
    // query runs before the rollback because the setting belongs to the open transaction.
    EXPECT_EQ(t->isolamento(), TTransacao::Isolamento::ReadCommitted);
    auto r = h_.dmp.Conect.exec("show transaction_isolation");
    EXPECT_EQ(r.getText(0, 0), "read committed");
    DesfazTransacao(t);
}

TEST_F(Transacao, FinalizingATransactionEndedElsewhereOnlyReleasesTheHandle) {
    auto t = IniciaTransacao(h_.dmp);
    ExecQry(h_.dmp, "insert into registro_baixado values (1)");
    // Ends the transaction behind the handle's back: t is still set, but there is nothing left to
    // commit.
    h_.dmp.Conect.rollback();
    EXPECT_NO_THROW(FinalizaTransacao(t));
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(rows(), "0");
}

TEST_F(Transacao, UndoingWithoutAnActiveTransactionDoesNothing) {
    auto t = IniciaTransacao(h_.dmp);
    // Here the handle outlives a commit made directly on the connection. The handles below never
    // held a transaction, and both functions must accept them too.
    h_.dmp.Conect.commit();
    EXPECT_NO_THROW(DesfazTransacao(t));
    TransacaoHandle vazio;
    EXPECT_NO_THROW(DesfazTransacao(vazio));
    EXPECT_NO_THROW(FinalizaTransacao(vazio));
}

TEST_F(Transacao, ACommitAfterAFailedStatementRaisesAndKeepsNothing) {
    auto t = IniciaTransacao(h_.dmp);
    ExecQry(h_.dmp, "insert into registro_baixado values (1)");
    // The text 'x' is no integer, so the statement fails and PostgreSQL marks the whole
    // transaction as aborted.
    EXPECT_ANY_THROW(ExecQry(h_.dmp, "insert into registro_baixado values ('x')"));
    // PostgreSQL answers a COMMIT of an aborted transaction with a rollback and no error, so the
    // client side has to raise; otherwise the loss of the first row would go unnoticed.
    EXPECT_ANY_THROW(FinalizaTransacao(t));
    // The handle is emptied even when the function leaves by an exception.
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(rows(), "0");
}

TEST_F(Transacao, ExecQryRaisesTheDatabaseError) {
    EXPECT_ANY_THROW(ExecQry(h_.dmp, "insert into tabela_inexistente values (1)"));
}

}  // namespace
}  // namespace talvery::service::test
