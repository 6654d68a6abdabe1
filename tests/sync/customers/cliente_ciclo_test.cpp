// The customer download through the running program: a cycle whose customer comparison lists a
// new customer stores it with its vehicles and special prices, through the step the
// composition root assigns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sync/common/cycle_fixture.hpp"
#include "sync/customers/cliente_resposta.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// Gives these tests a suite name over the cycle fixture. The order inside a test matters: rows and
// the connection list are put in place first, criar() builds the program, the replies are set, and
// umCiclo() then runs one cycle whose effects are read back from the database and the log.
class ClienteCicloTest : public CycleTest {};

TEST_F(ClienteCicloTest, ACycleStoresANewCustomerWithItsVehiclesAndSpecialPrices) {
    criar();
    // Two addresses differ by one character: CLIENTE/CONSULTAR/PDV answers the comparison with
    // identifiers and hashes, and CLIENTE/CONSULTAR_PDV returns the full record. Customer 10 has
    // no row here, so its entry in ITENS makes the cycle ask for the record.
    standin.route("POST", "CLIENTE/CONSULTAR/PDV",
                  Reply::json(R"({"ITENS":[{"cli_cd_cliente":10,"cli_ds_referencia":"012345",)"
                              R"("cli_ds_md5":"md5-do-cliente-10"}],"ITENS_EXCLUIDOS":[]})"));
    standin.routine("CLIENTE", "CONSULTAR_PDV", Reply::json(resposta()));

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(standin.count("POST", "CLIENTE/CONSULTAR_PDV"), 1u);
    EXPECT_EQ(scalar("select cli_cod_a || ' ' || cli_nome_a || ' ' || cli_ds_md5 from clientes "
                     "where idt = 10"),
              "012345 Posto Amigo md5-do-cliente-10");
    EXPECT_EQ(scalar("select agregado from agregado where codcf = '012345'"), "ABC1234");
    EXPECT_EQ(scalar("select codpro || ' ' || preco from preco_especial_individual "
                     "where codcli = '012345'"),
              "00017 5.4900");
    const std::string log = logText();
    EXPECT_EQ(ocorrencias(log, "cliente_consultar_item não disponível"), 0u);
    EXPECT_EQ(ocorrencias(log, "senha-do-motorista-701"), 0u);
}

// The width read at the cycle's start on each database of the list is the one its customers'
// codes and every list kept by the code take there; an agreed product the site lacks, or holds
// without the cloud's identifier, is left out on each.
TEST_F(ClienteCicloTest, EachDatabaseOfTheListStoresTheCustomerAtItsOwnCodeWidth) {
    // Derived from the fixture's database name, and created from the same template so that both
    // databases start with the same tables.
    const std::string outro = dbname_ + "_b";
    db::Connection segundo(cluster().createDatabase(outro, kCycleTemplate));
    // Narrows the first database alone. The second keeps the template's width, where the six
    // digits of 012345 fit.
    conn_.exec("alter table clientes alter column cli_cod_a type varchar(5)");
    for (db::Connection* c : {&conn_, &segundo}) {
        // Of the three agreed products sent below, 000017 is complete here, 000019 has no
        // identifier and 000018 has no row. The reply puts 000019 first, so leaving one out must
        // not end the list.
        c->exec("insert into produtos (idt, codpro, nompro) values (17, '00017', 'Diesel'),"
                " (null, '00019', 'Sem identificador')");
    }
    // One line for each database, in the form type, host, port and name. The list is written
    // before criar(), so it is in place when the program is built.
    const std::string linha = "POSTGRES:" + params_.host + ":" + params_.port + ":";
    service::test::writeConnectionList(service::Paths(raiz.path()),
                                       linha + dbname_ + "\n" + linha + outro + "\n");
    criar();
    standin.route("POST", "CLIENTE/CONSULTAR/PDV",
                  Reply::json(R"({"ITENS":[{"cli_cd_cliente":10,"cli_ds_referencia":"012345",)"
                              R"("cli_ds_md5":"md5-do-cliente-10"}],"ITENS_EXCLUIDOS":[]})"));
    json::Value filhos = json::parse(kFilhos);
    filhos.set("PRODUTO_CONVENIADO",
               json::parse(R"({"RET":0,"OBJ":[{"pro_ds_referencia":"000019"},)"
                           R"({"pro_ds_referencia":"000017"},{"pro_ds_referencia":"000018"}]})"));
    standin.routine("CLIENTE", "CONSULTAR_PDV", Reply::json(resposta(json::Value::object(), filhos)));

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    // The record is asked for once for each database, not shared between them.
    EXPECT_EQ(standin.count("POST", "CLIENTE/CONSULTAR_PDV"), 2u);
    // Joins the code found in the customer row and in four child lists. In SQL a null part makes
    // the whole concatenation null, so a list left empty fails the comparison too.
    const auto guardado = [](db::Connection& c) {
        return c
            .exec("select (select string_agg(cli_cod_a, ',') from clientes where idt = 10)"
                  " || ' ' || (select string_agg(codcf, ',') from agregado) || ' ' ||"
                  " (select string_agg(codcli || ':' || codpro, ',') from"
                  " preco_especial_individual) || ' ' || (select string_agg(cliente || ':' ||"
                  " codpro, ',' order by codpro) from clientes_produtos) || ' ' ||"
                  " (select string_agg(cliente, ',') from clientes_prazo)")
            .getText(0, 0);
    };
    // At width five the leading zero goes, giving 12345 in each table; the second database keeps
    // 012345.
    EXPECT_EQ(guardado(conn_), "12345 12345 12345:00017 12345:00017 12345");
    EXPECT_EQ(guardado(segundo), "012345 012345 012345:00017 012345:00017 012345");
    EXPECT_EQ(ocorrencias(logText(), "FormataTamanhoCampoCliente"), 2u);
    // PostgreSQL refuses to drop a database that still has sessions, so the program and the extra
    // connection are let go first.
    app.reset();
    segundo.close();
    cluster().dropDatabase(outro);
}

// Customer 10's record names the code customer 99 holds: nothing of it is written, and 99 keeps
// its row and the lists kept under the code; once the cloud gives 10 its own code, 10 is written.
TEST_F(ClienteCicloTest, ACodeAnotherCustomerHoldsIsNeverWrittenOnAnUpdate) {
    // Applied by hand because the rows below go in before the cycle's own connect would bring the
    // schema lists.
    aplicarListas();
    // Customer 10 already has a row under 054321, so the download is an update that would move it
    // onto the code held by 99.
    conn_.exec(
        "insert into clientes (idt, cli_cod_a, cli_nome_a, cli_ds_md5) values"
        " (99, '012345', 'Outro', 'm99'), (10, '054321', 'Posto Amigo Antigo', 'velho');"
        "insert into agregado (codcf, agregado) values ('012345', 'XYZ9999');"
        "insert into cliente_motorista (idt, nome, codigo_cliente, clm_ds_integracaoweb) values"
        " (702, 'Rui', '012345', 'S')");
    criar();
    standin.route("POST", "CLIENTE/CONSULTAR/PDV",
                  Reply::json(R"({"ITENS":[{"cli_cd_cliente":10,"cli_ds_referencia":"012345",)"
                              R"("cli_ds_md5":"md5-do-cliente-10"}],"ITENS_EXCLUIDOS":[]})"));
    standin.routine("CLIENTE", "CONSULTAR_PDV", Reply::json(resposta()));
    // The vehicle and the driver kept under 012345. If either list were emptied the result would
    // be null and not match.
    const auto listasDe99 = [this] {
        return scalar("select (select string_agg(agregado, ',') from agregado where codcf ="
                      " '012345') || ' ' || (select string_agg(idt::text, ',') from"
                      " cliente_motorista where codigo_cliente = '012345')");
    };
    const char* clientes =
        "select string_agg(idt || ':' || cli_cod_a || ':' || cli_nome_a || ':' || cli_ds_md5, ','"
        " order by idt) from clientes";

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    // Customer 10 keeps its old name and the hash "velho", so nothing marks it as up to date and
    // the second cycle can still bring it.
    EXPECT_EQ(scalar(clientes), "10:054321:Posto Amigo Antigo:velho,99:012345:Outro:m99");
    EXPECT_EQ(listasDe99(), "XYZ9999 702");
    EXPECT_EQ(ocorrencias(logText(), "Cliente 10 da nuvem não gravado: o código 012345 é do"
                                     " cliente 99 da nuvem"),
              1u);

    // The comparison and the record now agree on code 054321 and on a new hash, which removes the
    // conflict.
    standin.route("POST", "CLIENTE/CONSULTAR/PDV",
                  Reply::json(R"({"ITENS":[{"cli_cd_cliente":10,"cli_ds_referencia":"054321",)"
                              R"("cli_ds_md5":"md5-2"}],"ITENS_EXCLUIDOS":[]})"));
    standin.routine("CLIENTE", "CONSULTAR_PDV",
                    Reply::json(resposta(json::parse(R"({"cli_ds_referencia":"054321",)"
                                                     R"("cli_ds_md5":"md5-2"})"))));
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(scalar(clientes), "10:054321:Posto Amigo:md5-2,99:012345:Outro:m99");
    EXPECT_EQ(listasDe99(), "XYZ9999 702");
    // The children that the first cycle held back arrive under 10's own code, while 99's lists
    // stay as they were.
    EXPECT_EQ(scalar("select (select string_agg(agregado, ',') from agregado where codcf ="
                     " '054321') || ' ' || (select string_agg(idt::text, ',') from"
                     " cliente_motorista where codigo_cliente = '054321')"),
              "ABC1234 701");
    EXPECT_EQ(standin.count("POST", "CLIENTE/CONSULTAR_PDV"), 2u);
    EXPECT_FALSE(fim.has_value());
    // The conflict is written to the log but is not sent to the cloud as an error.
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << logText();
}

}  // namespace
}  // namespace talvery::sync::test
