// Terminals and their configuration entries in PDV and CONFIGPISTA, through the generic data
// access, on a site schema.
#include "model/company/pdv_dao.hpp"

#include <gtest/gtest.h>

#include "company_database.hpp"
#include "model/company/pdv_configuracao_dao.hpp"

namespace talvery::model::test {
namespace {

// Stores terminals and their configuration entries through their data-access classes and compares
// what comes back. terminal() and entry() build filled objects, which tests insert, change and
// read again. The comparisons walk the mapped columns, so properties without a column need checks
// of their own, and columns without a property are checked by SQL. A read that finds nothing gives
// an empty object, while an update that finds nothing returns false.
TPdv terminal(int id, const char* codigo) {
    TPdv p;
    p.pdv_cd_pdv = id;
    p.pdv_ds_pdv = "Caixa " + std::to_string(id);
    p.pdv_ds_referencia = codigo;
    p.pdv_ds_md5 = "d41d8cd98f00b204e9800998ecf8427e";
    p.pdv_fl_tipo = "P";
    p.pdv_fl_pista = "S";
    p.pdv_fl_ativo = "S";
    p.pdv_cd_estoque = 3;
    p.pdv_fl_fechamento_turno_pdv = "N";
    p.pdv_cd_centro_custo = 4;
    p.pdv_cd_componente_ipiranga = 5;
    p.pdv_cd_impressora_disparo = 6;
    p.pdv_ds_loja_club_petro = "LOJA-7";
    p.pdv_cd_ppi = 8;
    p.pdv_cd_conta = 9;
    p.pdv_cd_sat_equipamento = 10;
    p.pdv_bl_alterado = true;
    p.pdv_cd_br_vibra = "BR-11";
    // Set to true although it has no column, so that a read giving false shows the value was not
    // stored.
    p.pdv_bl_fechamento_turno_pdv = true;
    return p;
}

// Compares only properties that have a column. pdv_bl_fechamento_turno_pdv is therefore outside
// this check and may differ between the two objects.
void expectSameStoredValues(const TPdv& got, const TPdv& want) {
    for (const auto& m : TPdv::staticClass().mappedColumns()) {
        EXPECT_EQ(m.property->get(got), m.property->get(want)) << m.column;
    }
}

class PdvDaoTest : public CompanyDatabaseTest {};

TEST_F(PdvDaoTest, ATerminalSurvivesInsertReadUpdateAndDelete) {
    const TPdv p = terminal(101, "001");
    ASSERT_TRUE(TPdvDao::incluir(p));
    auto back = TPdvDao::Read(101);
    expectSameStoredValues(*back, p);
    EXPECT_FALSE(back->pdv_bl_fechamento_turno_pdv) << "not stored, so not read";

    TPdv changed = p;
    changed.pdv_ds_pdv = "Pista norte";
    // Turning the flag from true to false checks that an update also writes a false value and does
    // not pass over it as unset.
    changed.pdv_bl_alterado = false;
    ASSERT_TRUE(TPdvDao::alterar(changed));
    expectSameStoredValues(*TPdvDao::Read(101), changed);

    ASSERT_TRUE(TPdvDao::excluir(changed));
    EXPECT_EQ(count("pdv"), 0);
}

TEST_F(PdvDaoTest, ReadOfAMissingIdentifierGivesAnEmptyTerminal) {
    ASSERT_TRUE(TPdvDao::incluir(terminal(101, "001")));
    std::unique_ptr<TPdv> missing;
    // The assertion stops the test if the read throws; otherwise missing would still be null when
    // it is dereferenced below.
    ASSERT_NO_THROW(missing = TPdvDao::Read(999));
    EXPECT_EQ(missing->pdv_cd_pdv, 0);
    EXPECT_TRUE(missing->pdv_ds_referencia.empty());
}

TEST_F(PdvDaoTest, UpdateAndDeleteTouchOnlyTheirTerminal) {
    ASSERT_TRUE(TPdvDao::incluir(terminal(101, "001")));
    ASSERT_TRUE(TPdvDao::incluir(terminal(102, "002")));
    TPdv p = terminal(101, "001");
    p.pdv_ds_pdv = "renomeado";
    ASSERT_TRUE(TPdvDao::alterar(p));
    EXPECT_EQ(TPdvDao::Read(102)->pdv_ds_pdv, "Caixa 102");
    ASSERT_TRUE(TPdvDao::excluir(p));
    EXPECT_EQ(TPdvDao::Read(102)->pdv_ds_referencia, "002");
    // Terminal 101 is gone while 102 remains, so false means that the terminal's own row was not
    // found, not that the table is empty.
    EXPECT_FALSE(TPdvDao::alterar(p)) << "no row left to update";
}

// Each entry belongs to the terminal with reference 001. The accented texts make the round trip
// cover characters outside ASCII.
TPdvConfiguracao entry(int id, const char* chave, const char* valor) {
    TPdvConfiguracao c;
    c.pdc_cd_pdv_configuracao = id;
    c.pdv_ds_referencia = "001";
    c.pdc_ds_chave = chave;
    c.pdc_ds_valor = valor;
    c.pdc_ds_valor_padrao = "padrão";
    c.pdc_ds_descricao = "Descrição da chave";
    c.pdc_fl_grupo = "G";
    c.pdc_ds_grupo = "Geral";
    return c;
}

class PdvConfiguracaoDaoTest : public CompanyDatabaseTest {};

TEST_F(PdvConfiguracaoDaoTest, AnEntrySurvivesInsertReadAndUpdate) {
    const TPdvConfiguracao c = entry(500, "IMPRIME_CUPOM", "S");
    ASSERT_TRUE(TPdvConfiguracaoDao::incluir(c));
    auto back = TPdvConfiguracaoDao::Read(500);
    for (const auto& m : TPdvConfiguracao::staticClass().mappedColumns()) {
        EXPECT_EQ(m.property->get(*back), m.property->get(c)) << m.column;
    }
    TPdvConfiguracao changed = c;
    changed.pdc_ds_valor = "N";
    ASSERT_TRUE(TPdvConfiguracaoDao::alterar(changed));
    EXPECT_EQ(TPdvConfiguracaoDao::Read(500)->pdc_ds_valor, "N");
}

TEST_F(PdvConfiguracaoDaoTest, UnmappedColumnsTakeDefaultsAndSurviveUpdates) {
    ASSERT_TRUE(TPdvConfiguracaoDao::incluir(entry(500, "K", "1")));
    // This column has no property in the class, so its value is kept here to compare after the
    // update.
    const std::string controle = scalar("select controle from configpista");
    EXPECT_FALSE(controle.empty()) << "the local row number comes from its sequence";
    // Puts chosen values in two unmapped columns. An update that wrote more than the mapped
    // columns would overwrite them.
    conn_.exec("update configpista set integracaoweb = 'N', pdc_fl_situacao_chave = 'E'");
    // The entry is built anew and not read first, so it knows nothing of the unmapped columns;
    // they survive because the update leaves them out.
    ASSERT_TRUE(TPdvConfiguracaoDao::alterar(entry(500, "K", "2")));
    auto r = conn_.exec("select controle, integracaoweb, pdc_fl_situacao_chave from configpista");
    EXPECT_EQ(r.getText(0, 0), controle);
    EXPECT_EQ(r.getText(0, 1), "N");
    EXPECT_EQ(r.getText(0, 2), "E");
}

TEST_F(PdvConfiguracaoDaoTest, AnEmptyValueIsStoredAsAnEmptyText) {
    ASSERT_TRUE(TPdvConfiguracaoDao::incluir(entry(500, "K", "")));
    // In SQL a null never equals an empty text, so this count would be 0 if the value had been
    // stored as null.
    EXPECT_EQ(count("configpista", "valor_configuracao = ''"), 1);
    EXPECT_EQ(TPdvConfiguracaoDao::Read(500)->pdc_ds_valor, "");
}

}  // namespace
}  // namespace talvery::model::test
