// The loyalty-programme settings: stored as received, under the column names of the table, with
// the password and the fixed token kept in clear in the table and masked in every log line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "loyalty_database.hpp"
#include "model/loyalty/fidelidade_dao.hpp"
#include "service/service_fixture.hpp"

namespace talvery::model::test {
namespace {

namespace fs = std::filesystem;

std::string packet(const std::string& members) {
    return R"({"RET":"0","OBJ":{"fdf_cd_fidelidade_filial":40,)"
           R"("fdf_ds_url_envio_codigo":"https://fid.exemplo/codigo",)"
           R"("fdf_ds_url_envio_venda":"https://fid.exemplo/venda",)"
           R"("fdf_ds_url_cancela_venda":"https://fid.exemplo/cancela")" +
           members + "}}";
}

class FidelidadeTest : public LoyaltyDatabaseTest {};

TEST_F(FidelidadeTest, RoundTripsThroughTheRenamedColumnsAndTheDatabaseNumbersTheRows) {
    ASSERT_TRUE(TFidelidadeDao::incluir(
        TFidelidade(packet(R"(,"tpl_ds_nome_fidelidade":"Clube Posto","fdf_ds_md5":"abc")")),
        false));
    EXPECT_EQ(row("select idt, fdf_ds_descricao_fidelidade, fdf_bl_pre_pagamento, "
                  "fdf_cd_tipo_fidelidade, fdf_cd_fidelidade is not null from fidelidade"),
              "40|Clube Posto|f|0|t")
        << "an absent flag is false, an absent type 0";
    ASSERT_EQ(logged("INSERT INTO fidelidade").size(), 1u);
    EXPECT_EQ(logged("INSERT INTO fidelidade")[0].find("fdf_cd_fidelidade,"), std::string::npos)
        << "the serial is the database's";

    const auto lida = TFidelidadeDao::Read(40);
    EXPECT_EQ(lida->fdf_cd_fidelidade_filial, 40);
    EXPECT_EQ(lida->tpl_ds_nome_fidelidade, "Clube Posto");
    EXPECT_EQ(lida->fdf_ds_url_envio_venda, "https://fid.exemplo/venda");
}

TEST_F(FidelidadeTest, OneIdentifierStoredTwiceIsUpdatedAndDeletedWhole) {
    TFidelidadeDao::incluir(TFidelidade(packet("")), false);
    TFidelidadeDao::incluir(TFidelidade(packet("")), false);
    EXPECT_EQ(row("select count(distinct fdf_cd_fidelidade) from fidelidade where idt = 40"), "2");

    TFidelidadeDao::alterar(TFidelidade(packet(R"(,"fdf_bl_pre_pagamento":true,)"
                                               R"("fdf_cd_tipo_fidelidade":3)")),
                            false);
    EXPECT_EQ(count("fidelidade", "fdf_bl_pre_pagamento and fdf_cd_tipo_fidelidade = 3"), 2);

    // An identifier with no row reads as 0, and its delete reaches only rows keyed 0.
    TFidelidadeDao::excluir(*TFidelidadeDao::Read(41));
    EXPECT_EQ(count("fidelidade"), 2);
    TFidelidadeDao::excluir(*TFidelidadeDao::Read(40));
    EXPECT_EQ(count("fidelidade"), 0);
}

// The address is NOT NULL without a default: a record without it is stored with the empty
// text, not refused on every cycle.
TEST_F(FidelidadeTest, ARecordWithoutARequiredAddressIsStoredWithTheEmptyText) {
    TFidelidade semVenda(packet(""));
    semVenda.fdf_ds_url_envio_venda.clear();
    EXPECT_TRUE(TFidelidadeDao::incluir(semVenda, false));
    EXPECT_EQ(count("fidelidade"), 1);
    EXPECT_EQ(row("select '[' || fdf_ds_url_envio_venda || ']' from fidelidade"), "[]");
}

// ---- The credentials in the log, through the running program --------------------------------

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream b;
    b << in.rdbuf();
    return b.str();
}

std::string logText(const fs::path& root) {
    std::string all;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
        if (e.is_regular_file() && e.path().extension() == ".txt") all += readAll(e.path());
    }
    return all;
}

// A password and a token with a quote, a slash and an accented letter, and each in the forms
// it could be written in: as given, quote doubled for SQL, escaped for JSON.
constexpr const char* kSenha = "Qz9'Wx/\xc3\xa7Kp";
constexpr const char* kToken = "Rv7'Ln/\xc3\xa9Mt";
const std::vector<std::string> kTracos = {
    "Qz9",  "Wx/",  "\xc3\xa7Kp", "\\u00e7Kp", "\\u00E7Kp",
    "Rv7",  "Ln/",  "\xc3\xa9Mt", "\\u00e9Mt", "\\u00E9Mt",
};

// Everything the program logged since the last call.
class LogReader {
  public:
    explicit LogReader(fs::path root) : root_(std::move(root)) {}
    std::string novo() {
        const std::string all = logText(root_);
        std::string out = all.substr(std::min(lido_, all.size()));
        lido_ = all.size();
        return out;
    }

  private:
    fs::path root_;
    std::size_t lido_ = 0;
};

TEST_F(FidelidadeTest, ThroughTheRunningProgramNoLogLineHoldsThePasswordOrTheToken) {
    const std::string obj =
        packet(std::string(R"(,"fdf_ds_usuario":"posto","fdf_ds_senha":")") + kSenha +
               R"(","fdf_ds_token_fixo":")" + kToken + R"(")");
    // The same record as the cloud may write it: columns and rows, the slash and the letters
    // escaped.
    const std::string camDad =
        R"({"RET":"0","CAM":["fdf_cd_fidelidade_filial","fdf_ds_senha","FDF_DS_TOKEN_FIXO"],)"
        R"("DAD":[[40,"Qz9'Wx\/\u00e7Kp","Rv7'Ln\/\u00e9Mt"]]})";

    service::test::TempRoot raiz;
    LogReader log(raiz.path());
    {
        // The program as main builds it: its own registration, data context and log.
        app::Aplicacao app(raiz.path());
        app.dmp().ConectParams = params_;
        app.dmp().Conectar();
        log.novo();

        struct Form {
            const char* name;
            const char* marker;  // what the form's line holds besides the credentials
            std::function<void()> write;
        };
        TFidelidade record(obj);
        const Form forms[] = {
            {"insert", "INSERT INTO fidelidade", [&] { TFidelidadeDao::incluir(record, false); }},
            {"update", "UPDATE fidelidade",
             [&] {
                 record.fdf_ds_usuario = "posto2";
                 TFidelidadeDao::alterar(record, false);
             }},
            {"reply in OBJ form", "fid.exemplo/cancela", [&] { app.dmp().logRetorno(obj); }},
            {"reply in CAM/DAD form", "FDF_DS_TOKEN_FIXO", [&] { app.dmp().logRetorno(camDad); }},
        };
        for (const Form& f : forms) {
            SCOPED_TRACE(f.name);
            f.write();
            const std::string lines = log.novo();
            EXPECT_NE(lines.find(f.marker), std::string::npos) << lines;
            for (const std::string& t : kTracos) {
                EXPECT_EQ(lines.find(t), std::string::npos) << t << " in " << lines;
            }
        }
        EXPECT_EQ(TFidelidadeDao::Read(40)->fdf_ds_senha, kSenha);
    }
    // The table holds both in clear for the till programs.
    EXPECT_EQ(row("select fdf_ds_usuario, fdf_ds_senha, fdf_ds_token_fixo from fidelidade"),
              std::string("posto2|") + kSenha + "|" + kToken);
}

}  // namespace
}  // namespace talvery::model::test
