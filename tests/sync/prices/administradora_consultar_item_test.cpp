// The card-administrator and POS-terminal downloads against PostgreSQL and the stand-in: the
// administrator with its schedule and instalment plans by operation, the removal in its order
// and in one transaction, and a POS insert of a stored key undone.
#include "sync/prices/administradora_consultar_item.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "service/process_end.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/prices/pos_consultar_item.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr const char* kConsulta = "ADMINISTRADORA/CONSULTAR_ITEM";

// Administrator 5 ("07") as the cloud sends it, with two schedule rows and one plan.
const std::string kAdministradora =
    R"({"RET":0,"OBJ":{"adm_cd_administradora":5,"adm_ds_referencia":"07",)"
    R"("adm_ds_administradora":"VISA CREDITO","adm_ds_bandeira_tef":"VISA",)"
    R"("adm_fl_bandeira_tef_configurada":"S","adquirente":12,"adm_ds_md5":"m5",)"
    R"("adm_fl_permite_troco":"N"},)"
    R"("PROGRAMADO":[{"adp_cd_administradora_programad":1,"adp_cd_vence":"10"},)"
    R"({"adp_cd_administradora_programad":2,"adp_cd_vence":"20"}],)"
    R"("PARCELAMENTO":{"RET":0,"OBJ":[{"apa_cd_adm_parcelamento":60,"apa_cd_parcela":1,)"
    R"("apa_vl_pr_taxa":2.5}]}})";

// Administrator 5 stored before with its brand ELO (`configurada`: "S" while it waits to go up,
// "N" once sent), one schedule row and one plan; administrator 6 with its own children.
std::string guardada(const char* configurada) {
    // The schedule hangs on the administrator's code ('07') and the plans on its identifier (5),
    // so a replacement or delete has to find the children by two different keys. Administrator 6
    // has one row of each kind and must keep both.
    return std::string("insert into administradora (idt, codadm, nomadm, bandeira_tef,"
                       " bandeira_tef_configurada) values (5, '07', 'ANTIGA', 'ELO', '") +
           configurada +
           "'), (6, '08', 'OUTRA', null, 'N');"
           "insert into subprazoadm (codadm, sequen, vence) values ('07', 7, '05'), ('08', 8, "
           "'05');"
           "insert into administradora_parcelamento (apa_cd_adm_parcelamento,"
           " apa_cd_administradora, apa_cd_parcela, apa_vl_pr_taxa) values (61, 5, 1, 1),"
           " (62, 6, 1, 1);";
}
// kCasos copies these strings when the program starts, and objects in one source file are
// initialised in the order of their definition, so both must stay above it.
const std::string kGuardada = guardada("S");
const std::string kGuardadaEnviada = guardada("N");

// Everything of both administrators in one line.
constexpr const char* kEstado =
    "select coalesce((select codadm || ':' || nomadm || ':' || coalesce(bandeira_tef, '') || ':'"
    " || bandeira_tef_configurada || ':' || coalesce(adm_cd_adquirente::text, '') from"
    " administradora where idt = 5), '-')"
    " || ' prog=' || coalesce((select string_agg(codadm || '/' || sequen, ',' order by codadm,"
    " sequen) from subprazoadm), '-')"
    " || ' parc=' || coalesce((select string_agg(apa_cd_adm_parcelamento || '/' ||"
    " apa_cd_administradora, ',' order by apa_cd_adm_parcelamento) from"
    " administradora_parcelamento), '-')";

struct CasoAdministradora {
    const char* nome;
    std::string preparo;
    Tmd5 tipo;
    const char* estado;
};

// The state reads code, name, brand, flag and acquirer, then schedule rows as code/sequence and
// plans as plan/administrator, with "-" for none. The cloud's record carries the flag "S", yet the
// row gets "N", because a stored "S" marks a brand still waiting to go up. In the last case a
// schedule row with an empty code must survive: deleting an administrator that is not stored must
// not turn into a delete by code ''.
const CasoAdministradora kCasos[] = {
    {"InsertWritesTheRowWithFlagNAndTheAcquirerAndBothLists", "", Tmd5::_INSERT,
     "07:VISA CREDITO:VISA:N:12 prog=07/1,07/2 parc=60/5"},
    {"UpdateReplacesBothListsAndWritesFlagNOverABrandSent", kGuardadaEnviada, Tmd5::_UPDATE,
     "07:VISA CREDITO:VISA:N:12 prog=07/1,07/2,08/8 parc=60/5,62/6"},
    // The brand configured at the site and not yet sent stays with its flag, for its upload.
    {"UpdateReplacesBothListsAndKeepsAWaitingBrand", kGuardada, Tmd5::_UPDATE,
     "07:VISA CREDITO:ELO:S:12 prog=07/1,07/2,08/8 parc=60/5,62/6"},
    {"DeleteTakesTheRowItsScheduleAndItsPlans", kGuardadaEnviada, Tmd5::_DELETE,
     "- prog=08/8 parc=62/6"},
    {"DeleteWaitsForAWaitingBrand", kGuardada, Tmd5::_DELETE,
     "07:ANTIGA:ELO:S: prog=07/7,08/8 parc=61/5,62/6"},
    {"DeleteOfAnAdministratorNotStoredTouchesNothing",
     "insert into subprazoadm (codadm, sequen, vence) values ('', 7, '05');", Tmd5::_DELETE,
     "- prog=/7 parc=-"},
};

class AdministradoraTest : public StepTest {
  protected:
    // The log is printed before the base TearDown, while the fixture is still whole; each message
    // is cut to 400 characters.
    void TearDown() override {
        // What the step logged, to tell a failure's cause.
        if (HasFailure()) {
            for (const auto& m : mensagens()) std::cerr << m.substr(0, 400) << "\n";
        }
        StepTest::TearDown();
    }
    // The reply is routed for a delete as well, so a needless request would be answered and then
    // show up in the list of received requests.
    bool baixar(Tmd5 tipo) {
        standin_.routine("ADMINISTRADORA", "CONSULTAR_ITEM", Reply::json(kAdministradora));
        return administradora_consultar_item(h_.dmp)(5, tipo);
    }
};

class OperacaoAdministradora : public AdministradoraTest,
                               public ::testing::WithParamInterface<CasoAdministradora> {};

TEST_P(OperacaoAdministradora, WritesTheAdministratorAndItsChildrenByTheirRules) {
    const CasoAdministradora& c = GetParam();
    conn_.exec(c.preparo);

    EXPECT_TRUE(baixar(c.tipo));

    EXPECT_EQ(valor(kEstado), c.estado);
    EXPECT_EQ(relatosDeErro(), 0u);
    const auto pedidos = standin_.received("POST", kConsulta);
    // A delete works from the stored rows alone and must not ask the cloud for the record; an
    // insert or update asks exactly once, by the key.
    if (c.tipo == Tmd5::_DELETE) {
        EXPECT_TRUE(pedidos.empty());
    } else {
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].body, R"({"ADM_CD_ADMINISTRADORA":5})");
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, OperacaoAdministradora, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

// The schedule's delete refuses to run while the administrator's row is still there.
TEST_F(AdministradoraTest, ADeleteRemovesTheRowBeforeItsChildren) {
    // The brand must count as sent here, since a flag "S" would make the delete wait and the
    // trigger would never fire.
    conn_.exec(kGuardadaEnviada);
    // The trigger raises an error if a schedule row goes while an administrator with its code
    // exists. As the schedule is found by that code and the row goes first, the code has to be
    // taken from the row before it is gone.
    conn_.exec(
        "create function exige_sem_adm() returns trigger language plpgsql as $$ begin"
        " if exists (select 1 from administradora where codadm = old.codadm) then"
        " raise exception 'filho antes da administradora'; end if; return old; end $$;"
        "create trigger exige_sem_adm before delete on subprazoadm for each row"
        " execute function exige_sem_adm()");

    EXPECT_TRUE(baixar(Tmd5::_DELETE));

    EXPECT_EQ(valor(kEstado), "- prog=08/8 parc=62/6");
    EXPECT_EQ(relatosDeErro(), 0u);
}

// The plans' delete fails: the row and the schedule deleted before it come back.
TEST_F(AdministradoraTest, AFailedDeleteIsUndoneWhole) {
    conn_.exec(kGuardadaEnviada);
    conn_.exec(
        "create function recusa() returns trigger language plpgsql as "
        "$$ begin raise exception 'recusado pelo teste'; end $$;"
        "create trigger recusa before delete on administradora_parcelamento for each row "
        "execute function recusa()");

    // The refusal does not reach the caller as an exception; it is logged once and reported once.
    // The state must equal the prepared one, with schedule row 07/7 and plan 61/5 back.
    EXPECT_NO_THROW(baixar(Tmd5::_DELETE));
    EXPECT_EQ(recusasLogadas(), 1u);

    EXPECT_EQ(valor(kEstado), "07:ANTIGA:ELO:N: prog=07/7,08/8 parc=61/5,62/6");
    EXPECT_EQ(relatosDeErro(), 1u);
}

constexpr const char* kPos =
    R"({"RET":0,"OBJ":{"pos_cd_pos":3,"pos_ds_md5":"p3","pos_ds_descricao":"CAIXA 1",)"
    R"("pos_ds_serial":"S-3","pos_fl_ativo":"S"}})";

class PosTest : public StepTest {
  protected:
    bool baixar(Tmd5 tipo) {
        standin_.routine("POS", "CONSULTAR_ITEM", Reply::json(kPos));
        return pos_consultar_item(h_.dmp)(3, tipo);
    }
    // string_agg over no rows gives null, which coalesce turns into "-", so an empty table has a
    // text of its own to compare.
    std::string estado() {
        return valor(
            "select coalesce(string_agg(pos_cd_pos || ':' || pos_ds_descricao || ':' ||"
            " pos_ds_serial || ':' || pos_fl_ativo, ','), '-') from pos");
    }
};

TEST_F(PosTest, InsertUpdateAndDeleteFollowTheCloud) {
    EXPECT_TRUE(baixar(Tmd5::_INSERT));
    EXPECT_EQ(estado(), "3:CAIXA 1:S-3:S");
    EXPECT_EQ(standin_.received("POST", "POS/CONSULTAR_ITEM").at(0).body, R"({"POS_CD_POS":3})");

    // The row is changed by hand first, as the cloud's record is the same for each operation and
    // an update that wrote nothing would otherwise pass.
    conn_.exec("update pos set pos_ds_descricao = 'VELHO', pos_fl_ativo = 'N'");
    EXPECT_TRUE(baixar(Tmd5::_UPDATE));
    EXPECT_EQ(estado(), "3:CAIXA 1:S-3:S");

    EXPECT_TRUE(baixar(Tmd5::_DELETE));
    EXPECT_EQ(estado(), "-");
    EXPECT_EQ(relatosDeErro(), 0u);
}

TEST_F(PosTest, AnInsertOfAStoredKeyFailsAndIsRolledBack) {
    conn_.exec(
        "insert into pos (pos_cd_pos, pos_ds_md5, pos_ds_descricao, pos_ds_serial,"
        " pos_fl_ativo) values (3, 'old', 'VELHO', 'S-0', 'N')");

    // Key 3 is already stored, so the insert conflicts. It must not fall back to an update: the
    // old values stay, and the refusal is logged and reported once without an exception.
    EXPECT_NO_THROW(baixar(Tmd5::_INSERT));
    EXPECT_EQ(recusasLogadas(), 1u);

    EXPECT_EQ(estado(), "3:VELHO:S-0:N");
    EXPECT_EQ(relatosDeErro(), 1u);
}

}  // namespace
}  // namespace talvery::sync::test
