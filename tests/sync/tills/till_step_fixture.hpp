// The fixture of the till step tests: the step fixture's site database with the terminals,
// employees and products the packets name, and tills, sales and documents of 23 May 2025 made
// in one line each.
#pragma once

#include <string>
#include <vector>

#include "json/json.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {

inline constexpr std::string_view kRotaIncluir = "TALVERY_PDV/CAIXA_INCLUIR";
inline constexpr std::string_view kRotaFechar = "TALVERY_PDV/CAIXA_FECHAR";
inline constexpr std::string_view kRotaNotas = "TALVERY_PDV/CAIXA_ATUALIZAR_NOTAS_PENDENTES";

// The cloud's plain acceptance.
inline const standin::Reply kAceito = standin::Reply::json(R"({"RET":0,"OBJ":{}})");

class TillStepTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(
            "insert into pdv (idt, codpdv) values (31, '01'), (32, '02');"
            "insert into funcionarios (idt, matr) values (70, '700'), (71, '701'), (1, '00001');");
    }

    // A till of 23 May 2025 opened at 06:00; every value but the key is SQL.
    void caixa(int chave, const std::string& pdv, const std::string& turno = "'1'",
               const std::string& idt = "null", const std::string& fechado = "'N'",
               const std::string& matricula = "'700'",
               const std::string& abertura = "'2025-05-23 06:00:00'",
               const std::string& fechamento = "null") {
        conn_.exec(
            "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt, fechado,"
            " integracaoweb, matricula, cai_ts_abertura, cai_ts_fechamento) values (" +
            std::to_string(chave) + ", '2025-05-23', " + turno + ", '" + pdv + "', " + idt + ", " +
            fechado + ", 'N', " + matricula + ", " + abertura + ", " + fechamento + ")");
    }

    // A sale of that till's date; returns its code. Values are SQL.
    std::string venda(const std::string& pdv, const std::string& integracaoweb = "'S'",
                      const std::string& modelo = "null", const std::string& turno = "'1'",
                      const std::string& situ = "null") {
        return conn_
            .exec(
                "insert into pedido (dtem, turno, pdv, vendedor, integracaoweb, ven_ds_modelo,"
                " situ) values ('2025-05-23', " +
                turno + ", '" + pdv + "', '700', " + integracaoweb + ", " + modelo + ", " + situ +
                ") returning codi")
            .getText(0, 0);
    }

    // The bodies the stand-in received on that route, parsed.
    std::vector<json::Value> recebidos(std::string_view rota) const {
        std::vector<json::Value> corpos;
        for (const auto& r : standin_.received("POST", rota)) corpos.push_back(json::parse(r.body));
        return corpos;
    }
};

}  // namespace talvery::sync::test
