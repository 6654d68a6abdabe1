// The blacklist, the commitment notes and the driver upload through the running program: one
// cycle replaces the blacklist, mirrors the notes and sends a changed driver, through the
// steps the composition root assigns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

class ListasMotoristasCicloTest : public CycleTest {};

TEST_F(ListasMotoristasCicloTest, ACycleReplacesTheBlacklistMirrorsTheNotesAndSendsADriver) {
    aplicarListas();
    conn_.exec(
        "insert into pessoa_lista_negra (cln_ds_cnpj_cpf, cln_ds_observacao) values "
        "('11111111111', 'antigo')");
    conn_.exec("insert into nota_empenho (nem_cd_nota_empenho, nem_ds_descricao) values (2, 'x')");
    // Code 00070 ties the rows together: the driver names it in codigo_cliente and the vehicle in
    // codcf, while 70 is the customer's idt.
    conn_.exec("insert into clientes (cli_cod_a, idt) values ('00070', 70)");
    conn_.exec(
        "insert into cliente_motorista (idt, nome, cpf, codigo_cliente, clm_ds_senha, "
        "clm_ds_integracaoweb) values (501, 'Ana', '12345678901', '00070', 'segredo1', 'N')");
    conn_.exec("insert into agregado (codcf, agregado) values ('00070', 'ABC1D23')");
    criar();
    standin.routine("CLIENTE_LISTA_NEGRA", "CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"cln_ds_cnpj_cpf":"22222222222",)"
                                R"("cln_ds_observacao":"novo"}]})"));
    standin.routine("TALVERY_PDV", "NOTA_EMPENHO_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"nem_cd_nota_empenho":3,)"
                                R"("nem_ds_descricao":"nota","nem_dt_inicio":"2026-02-01"}]})"));
    // The reply pairs identifier 800 with plate ABC1D23, the plate seeded in agregado without an
    // identifier, so the check below can see 800 land on that row.
    standin.routine("TALVERY_PDV", "ATUALIZA_CPF_MOTORISTA",
                    Reply::json(R"({"RET":0,"VEICULO":[{"OBJ":{"clv_cd_cliente_veiculo":800,)"
                                R"("clv_ds_placa":"ABC1D23"}}],"VEICULO_MOTORISTA":[]})"));

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_FALSE(fim.has_value());
    // The seeded number and note 2 are in neither reply, so seeing just the new row in each table
    // proves removal as well as insertion.
    EXPECT_EQ(scalar("select string_agg(cln_ds_cnpj_cpf || ' ' || cln_ds_observacao, ';') "
                     "from pessoa_lista_negra"),
              "22222222222 novo");
    EXPECT_EQ(scalar("select string_agg(nem_cd_nota_empenho || ' ' || nem_dt_inicio, ';') "
                     "from nota_empenho"),
              "3 2026-02-01");
    EXPECT_EQ(scalar("select clm_ds_integracaoweb from cliente_motorista where idt = 501"), "S");
    // A null identifier would make the joined text null and string_agg would skip the row;
    // coalesce shows it as a dash, so an unmatched vehicle reads "- ABC1D23".
    EXPECT_EQ(scalar("select string_agg(coalesce(clv_cd_cliente_veiculo::text, '-') || ' ' || "
                     "agregado, ';') from agregado where codcf = '00070'"),
              "800 ABC1D23");
    const std::string log = logText();
    // A step the composition root had not assigned would be logged as "não disponível"; each of
    // the three names must be free of it.
    for (const char* passo : {"AtualizaListaNegra", "IncluirNotaEmpenho", "AtualizaMotorista"}) {
        EXPECT_EQ(ocorrencias(log, std::string(passo) + " não disponível"), 0u) << passo;
    }
    // The text is the password seeded for the driver, which must not reach the log in any line.
    EXPECT_EQ(ocorrencias(log, "segredo1"), 0u);
}

}  // namespace
}  // namespace talvery::sync::test
