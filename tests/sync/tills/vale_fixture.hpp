// The fixture of the voucher and loan tests: the till fixture's site with till 01/1 of 23 May
// 2025 registered as 601, the cloud's voucher list dataset of the running program, and vouchers
// made in one line each.
#pragma once

#include <iostream>
#include <optional>
#include <string>

#include "service/data_modules/dm_web.hpp"
#include "standin/cloud_standin.hpp"
#include "till_step_fixture.hpp"

namespace talvery::sync::test {

inline constexpr std::string_view kRotaVale = "TALVERY_PDV/INCLUIR_VALE";
inline constexpr std::string_view kRotaLista = "VALE/CONSULTAR_GERADO";

class ValeStepTest : public TillStepTest {
  protected:
    void SetUp() override {
        TillStepTest::SetUp();
        caixa(1, "01", "'1'", "601");
        web_.emplace(&h_.dmp.JsonConnection1,
                     [this](const std::string& t) { h_.dmp.logErroRetorno(t); });
    }
    void TearDown() override {
        if (HasFailure()) {
            for (const auto& m : mensagens()) std::cerr << m.substr(0, 400) << "\n";
        }
        web_.reset();
        TillStepTest::TearDown();
    }

    // A voucher of the site: type "P", 25.5, sequence 3 of unit 1, generated at till 01/1 of
    // 23 May 2025 by employee 700, not sent. `colunas` (", col, ...") and `valores` (", v, ...")
    // add further columns; values are SQL.
    void vale(int chave, const std::string& numero, const std::string& colunas = "",
              const std::string& valores = "") {
        conn_.exec(
            "insert into creditoscliente (idcreditoscliente, numero_vale, valor, val_fl_tipo,"
            " integracaoweb, val_cd_sequencia, val_cd_unidade_negocio, movtogerado, turnogerado,"
            " pdvgerado, funcgerado" +
            colunas + ") values (" + std::to_string(chave) + ", " + numero +
            ", 25.5, 'P', 'N', 3, 1, '2025-05-23', '1', '01', '700'" + valores + ")");
    }

    // A voucher as the reconciliation sees it: every column given, in SQL.
    void local(const std::string& id, const std::string& numero, const std::string& valor,
               const std::string& sequencia, const std::string& unidade,
               const std::string& enviado = "'S'", const std::string& usado = "null",
               const std::string& documento = "null") {
        conn_.exec(
            "insert into creditoscliente (val_cd_vale, numero_vale, valor, val_cd_sequencia,"
            " val_cd_unidade_negocio, integracaoweb, pedidousado, val_ds_documento_gerado,"
            " val_fl_tipo) values (" +
            id + ", " + numero + ", " + valor + ", " + sequencia + ", " + unidade + ", " + enviado +
            ", " + usado + ", " + documento + ", 'P')");
    }

    // One voucher of the cloud's list, as a JSON object.
    static std::string daNuvem(int id, const std::string& numero, double valor, int sequencia,
                               int unidade, const std::string& tipo = "P", int cliente = 0) {
        return R"({"val_cd_vale":)" + std::to_string(id) + R"(,"val_vl_vale":)" +
               json::write(json::Value::number(valor)) + R"(,"val_fl_tipo":")" + tipo +
               R"(","val_cd_unidade_negocio":)" + std::to_string(unidade) +
               R"(,"val_cd_sequencia":)" + std::to_string(sequencia) + R"(,"numero":)" + numero +
               R"(,"val_cd_cliente":)" + std::to_string(cliente) +
               R"(,"cli_ds_cnpj_cpf":"12345678909","cli_ds_fantasia":"Maria"})";
    }
    // The cloud's reply listing those vouchers (objects joined by commas).
    void lista(const std::string& vales) {
        standin_.routine("VALE", "CONSULTAR_GERADO",
                         standin::Reply::json(R"({"RET":0,"OBJ":[)" + vales + "]}"));
    }

    cloud::TJsonClientDataSet& jcdsVale() { return web_->jcdsVale; }

    std::optional<service::Tdm_web> web_;
};

}  // namespace talvery::sync::test
