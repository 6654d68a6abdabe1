// The loyalty and promotion downloads against PostgreSQL and the stand-in: each record with its
// child lists, the requests as the cloud reads them, and the removals in one transaction.
#include "sync/loyalty/baixas_fidelidade.hpp"

#include <gtest/gtest.h>

#include <string>

#include "service/process_end.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// Awards 5 and 6 with one row of each child kind; terms 501 and 502.
constexpr const char* kPremiacoes =
    "insert into prazos (idt, codpra) values (501, '01'), (502, '02');"
    "insert into premiacao_acumulada (pac_cd_premiacao_acumulada, pac_ds_premiacao_acumulada, "
    "pac_cd_rede, pac_ds_md5) values (5, 'velha', 3, 'x'), (6, 'outra', 3, 'y');"
    "insert into premiacao_acumulada_item (pai_cd_premiacao_acumul_item, "
    "pai_cd_premiacao_acumulada, pai_cd_produto, pai_vl_quant_min_premiacao, "
    "pai_vl_fator_premiacao, pai_ds_md5) values (51, 5, 1, 1, 1, 'a'), (61, 6, 1, 1, 1, 'b');"
    "insert into cliente_premiacao_acumulada (cpa_cd_cliente_premiacao_acum, cpa_cd_cliente, "
    "cpa_cd_premiacao_acumulada, cpa_ds_md5) values (52, 1, 5, 'c'), (62, 1, 6, 'd');"
    "insert into premiacao_prazo (prp_cd_premiacao_prazo, prp_cd_premiacao_acumulada, "
    "prp_cd_prazo) values (53, 5, 501), (63, 6, 501);"
    "insert into premiacao_produto_resgate (ppr_cd_premiacao_produto_resgate, "
    "ppr_cd_premiacao_acumulada, ppr_cd_produto) values (54, 5, 1), (64, 6, 1);";

// Every award row and child row, by kind and identifier.
constexpr const char* kMundoPremiacao =
    "select string_agg(t || ':' || id, ',' order by t, id) from ("
    " select 'a' t, pac_cd_premiacao_acumulada id from premiacao_acumulada"
    " union all select 'c', cpa_cd_cliente_premiacao_acum from cliente_premiacao_acumulada"
    " union all select 'i', pai_cd_premiacao_acumul_item from premiacao_acumulada_item"
    " union all select 'p', prp_cd_premiacao_prazo from premiacao_prazo"
    " union all select 'r', ppr_cd_premiacao_produto_resgate from premiacao_produto_resgate) x";
// The seeded rows as the query above prints them, sorted by kind letter and then by identifier.
// Tests that expect nothing to change compare against this string.
constexpr const char* kMundoInicial = "a:5,a:6,c:52,c:62,i:51,i:61,p:53,p:63,r:54,r:64";

// Builds a successful award reply. The raw JSON in membros lands beside OBJ, not inside it, and
// the comma is added only when there is something to append, so an empty string still gives valid
// JSON.
std::string premiacao(int id, const std::string& membros) {
    return R"({"RET":0,"OBJ":{"PAC_CD_PREMIACAO_ACUMULADA":)" + std::to_string(id) +
           R"(,"PAC_DS_PREMIACAO_ACUMULADA":"Ganhe pontos","PAC_CD_REDE":3,"PAC_DS_MD5":"m"})" +
           (membros.empty() ? "" : ",") + membros + "}";
}

// Two coupons with one product each. Only coupon 31 is downloaded or removed, so coupon 32 and its
// product 321 show whether a step reaches beyond its own record.
constexpr const char* kCupons =
    "insert into cupom_desconto (cud_cd_cupom_desconto, cud_ds_descricao, cud_dt_cupom, "
    "cud_vl_valor, cud_cd_inclusao) values (31, 'velho', '2026-01-01', 5, 0), "
    "(32, 'outro', '2026-01-01', 5, 0);"
    "insert into cupom_desconto_produto (cdp_cd_cupom_desconto_produto, cdp_cd_cupom_desconto, "
    "cdp_cd_produto, cdp_ds_produto) values (311, 31, 1, '00001'), (321, 32, 1, '00001');";
// The coalesce matters because a null reference would make the whole concatenation null, and
// string_agg drops nulls: the row would vanish from the result instead of showing as a dash. In
// the coupon case the reply names coupon 99 and reference P54321, while the expected 312:31:54321
// has the downloaded coupon's own id and the last five characters.
constexpr const char* kProdutosCupom =
    "select string_agg(cdp_cd_cupom_desconto_produto || ':' || cdp_cd_cupom_desconto || ':' || "
    "coalesce(cdp_ds_produto, '-'), ',' order by cdp_cd_cupom_desconto_produto) from "
    "cupom_desconto_produto";

// Coupon ids, a space, then product ids. Either table being empty would turn the whole result
// null, which is why the surviving coupon 32 is needed for a readable answer after the removal.
// There is no ordering inside the lists, so the query suits a result of one row per table.
constexpr const char* kCuponsEProdutos =
    "select (select string_agg(cud_cd_cupom_desconto::text, ',') from cupom_desconto) || ' ' || "
    "(select string_agg(cdp_cd_cupom_desconto_produto::text, ',') from cupom_desconto_produto)";

// Promotions 8 and 9 with one item and one benefit each. The steps work on 8; the rows of 9 must
// come through every case untouched.
constexpr const char* kPromocoes =
    "insert into promocao (prm_cd_promocao, prm_fl_tipo, prm_ds_titulo, prm_ds_descricao, "
    "prm_ts_de, prm_ts_ate, prm_cd_limite_por_cupom) values "
    "(8, 'L', 'velha', 'v', '2026-03-01', '2026-03-31', 1), "
    "(9, 'L', 'outra', 'o', '2026-03-01', '2026-03-31', 1);"
    "insert into promocao_item (pri_cd_promocao_item, pri_cd_promocao, pri_cd_produto) "
    "values (81, 8, 1), (91, 9, 1);"
    "insert into promocao_beneficio (prb_cd_promocao_beneficio, prb_cd_promocao, prb_cd_produto) "
    "values (82, 8, 1), (92, 9, 1);";
// Every promotion with its items and benefits.
constexpr const char* kMundoPromocao =
    "select string_agg(t || ':' || id, ',' order by t, id) from ("
    " select 'b' t, prb_cd_promocao_beneficio || '/' || prb_cd_promocao || '/' || prb_cd_produto"
    " id from promocao_beneficio"
    " union all select 'i', pri_cd_promocao_item || '/' || pri_cd_promocao || '/' || "
    " pri_cd_produto from promocao_item"
    " union all select 'p', prm_cd_promocao || '/' || prm_ds_titulo from promocao) x";

// Builds a successful promotion reply with day-first timestamps. As with the awards, membros goes
// beside OBJ, so child lists are siblings of the record. The children in the update case carry a
// promotion id of 0 or none at all, yet are expected under promotion 8: item 83 with product 17
// reads i:83/8/17, so the link comes from the promotion being downloaded.
std::string promocao(int id, const std::string& membros) {
    return R"({"RET":0,"OBJ":{"PRM_CD_PROMOCAO":)" + std::to_string(id) +
           R"(,"PRM_FL_TIPO":"L","PRM_DS_TITULO":"Leve 3","PRM_DS_DESCRICAO":"Refrigerantes",)"
           R"("PRM_TS_DE":"01/04/2026 08:00:00","PRM_TS_ATE":"30/04/2026 22:00:00",)"
           R"("PRM_CD_LIMITE_POR_CUPOM":2,"PRM_DS_MD5":"m"})" +
           (membros.empty() ? "" : ",") + membros + "}";
}

// The loyalty settings 40 with their addresses and `membros`.
std::string fidelidade(const std::string& membros) {
    // Unlike the award and promotion builders, this one puts membros inside OBJ, after a comma
    // that is always written. It must therefore hold at least one member, or the JSON is invalid.
    return R"({"RET":0,"OBJ":{"fdf_cd_fidelidade_filial":40,)"
           R"("fdf_ds_url_envio_codigo":"https://fid.exemplo/codigo",)"
           R"("fdf_ds_url_envio_venda":"https://fid.exemplo/venda",)"
           R"("fdf_ds_url_cancela_venda":"https://fid.exemplo/cancela",)" +
           membros + "}}";
}

// One download, the request it must make (none for a removal) and what the tables hold after.
struct CasoBaixa {
    const char* nome;
    // A factory: given the data module it returns the step, which is then called with the
    // identifier and the kind of change.
    DownloadStep (*passo)(service::Tdmp&);
    // SQL run before the step; an empty string means the case starts without seeded rows.
    std::string preparo;
    int id;
    // Decides which half of the test applies: for _DELETE the body ends after checking that no
    // request was made, so corpo and registro go unread.
    Tmd5 tipo;
    const char* metodo;
    // Used twice, to register the reply and to look up the requests received, so both must name
    // the same path.
    std::string rota;
    std::string corpo;  // the request body the cloud reads
    std::string resposta;
    const char* registro;  // what the log shows of the request; null: no packet logged
    // Must return a single text value, since it is compared whole with esperado.
    const char* consulta;
    std::string esperado;
};

// Shared by the parameterised test and the plain TEST_F ones below. The latter have no parameter,
// so they must not call GetParam().
class LoyaltyDownload : public StepTest, public ::testing::WithParamInterface<CasoBaixa> {};

TEST_P(LoyaltyDownload, WritesTheRecordAndReplacesItsChildren) {
    const CasoBaixa& c = GetParam();
    if (!c.preparo.empty()) conn_.exec(c.preparo);
    // Registered for removals as well, although they should never ask for it. The check further
    // down then rests on the requests recorded, not on a missing route.
    standin_.route(c.metodo, c.rota, Reply::json(c.resposta));

    // The first call builds the step and the second runs it. True is expected even when the award
    // to remove does not exist, as with identifier 4: removing nothing is a success.
    EXPECT_TRUE(c.passo(h_.dmp)(c.id, c.tipo));

    EXPECT_EQ(valor(c.consulta), c.esperado) << h_.logText();
    EXPECT_EQ(relatosDeErro(), 0u);
    const auto pedidos = standin_.received(c.metodo, c.rota);
    if (c.tipo == Tmd5::_DELETE) {
        // A removal is purely local: the identifier is enough, and the cloud must not be asked
        // about it.
        EXPECT_TRUE(pedidos.empty());
        return;
    }
    // ASSERT rather than EXPECT, because the next line indexes the first request and would read
    // past the end of an empty list.
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body, c.corpo);
    if (c.registro == nullptr) {
        // With no expected text, the log must hold no packet line at all, which is stronger than
        // not looking.
        EXPECT_EQ(contaLog("Envia Pacote"), 0u);
    } else {
        EXPECT_EQ(contaLog(c.registro), 1u) << c.registro;
    }
}

// The award cases trace the replacement rules. In the insert, term row 0 and redemption row 0 are
// skipped, so only p:71 and r:72 join award 7. In the update of award 5, p:53 gives way to p:73
// and r:54 disappears although the reply has no redemption list, while client 52 and item 51 stay,
// being downloaded by steps of their own. Child lists arrive either as a bare array or wrapped in
// their own RET and OBJ, and both forms are covered.
INSTANTIATE_TEST_SUITE_P(
    Casos, LoyaltyDownload,
    ::testing::Values(
        CasoBaixa{"PremiacaoNovaSemAsLinhasDeIdentificadorZero",
                  &premiacao_acumulada_consultar_item, kPremiacoes, 7, Tmd5::_INSERT, "POST",
                  "PREMIACAO_ACUMULADA/CONSULTAR_ITEM", R"({"PAC_CD_PREMIACAO_ACUMULADA":7})",
                  premiacao(7, R"("PRAZO":[{"PRP_CD_PREMIACAO_PRAZO":0,)"
                               R"("PRP_CD_PREMIACAO_ACUMULADA":"7","PRP_CD_PRAZO":501},)"
                               R"({"PRP_CD_PREMIACAO_PRAZO":71,"PRP_CD_PREMIACAO_ACUMULADA":"7",)"
                               R"("PRP_CD_PRAZO":502}],)"
                               R"("PRODUTO_RESGATE":[{"PPR_CD_PREMIACAO_PRODUTO_RESGATE":0,)"
                               R"("PPR_CD_PREMIACAO_ACUMULADA":7,"PPR_CD_PRODUTO":1},)"
                               R"({"PPR_CD_PREMIACAO_PRODUTO_RESGATE":72,)"
                               R"("PPR_CD_PREMIACAO_ACUMULADA":7,"PPR_CD_PRODUTO":2}])"),
                  nullptr, kMundoPremiacao,
                  "a:5,a:6,a:7,c:52,c:62,i:51,i:61,p:53,p:63,p:71,r:54,r:64,r:72"},
        CasoBaixa{"PremiacaoAlteradaSubstituiSuasLigacoes", &premiacao_acumulada_consultar_item,
                  kPremiacoes, 5, Tmd5::_UPDATE, "POST", "PREMIACAO_ACUMULADA/CONSULTAR_ITEM",
                  R"({"PAC_CD_PREMIACAO_ACUMULADA":5})",
                  premiacao(5, R"("PRAZO":{"RET":0,"OBJ":[{"PRP_CD_PREMIACAO_PRAZO":73,)"
                               R"("PRP_CD_PREMIACAO_ACUMULADA":"5","PRP_CD_PRAZO":502}]})"),
                  nullptr, kMundoPremiacao, "a:5,a:6,c:52,c:62,i:51,i:61,p:63,p:73,r:64"},
        CasoBaixa{"PremiacaoExcluidaLevaItensClientesPrazosEResgates",
                  &premiacao_acumulada_consultar_item, kPremiacoes, 5, Tmd5::_DELETE, "POST",
                  "PREMIACAO_ACUMULADA/CONSULTAR_ITEM", "", "{}", nullptr, kMundoPremiacao,
                  "a:6,c:62,i:61,p:63,r:64"},
        CasoBaixa{"PremiacaoAusenteNaoExcluiNada", &premiacao_acumulada_consultar_item, kPremiacoes,
                  4, Tmd5::_DELETE, "POST", "PREMIACAO_ACUMULADA/CONSULTAR_ITEM", "", "{}", nullptr,
                  kMundoPremiacao, kMundoInicial},
        CasoBaixa{"ItemDePremiacaoNovo", &premiacao_acumulada_item_consultar_item, kPremiacoes, 55,
                  Tmd5::_INSERT, "POST", "PREMIACAO_ACUMULADA/CONSULTA_PREMIACAO_ACUMULADA_ITEM",
                  R"({"PAI_CD_PREMIACAO_ACUMULADA_ITEM":55})",
                  R"({"RET":0,"OBJ":{"PAI_CD_PREMIACAO_ACUMUL_ITEM":55,)"
                  R"("PAI_CD_PREMIACAO_ACUMULADA":5,"PAI_CD_PRODUTO":9,)"
                  R"("PAI_VL_QUANT_MIN_PREMIACAO":2.5,"PAI_VL_FATOR_PREMIACAO":1.5,)"
                  R"("PAI_DS_MD5":"m55"}})",
                  nullptr,
                  "select pai_cd_premiacao_acumulada || ':' || pai_cd_produto || ':' || "
                  "pai_vl_quant_min_premiacao || ':' || pai_ds_md5 from premiacao_acumulada_item "
                  "where pai_cd_premiacao_acumul_item = 55",
                  "5:9:2.500:m55"},
        CasoBaixa{"ClienteDaPremiacaoAlterado", &cliente_premiacao_acumulada_consultar_item,
                  kPremiacoes, 52, Tmd5::_UPDATE, "POST",
                  "CLIENTE_PREMIACAO_ACUMULADA/CONSULTAR_ITEM",
                  R"({"CPA_CD_CLIENTE_PREMIACAO_ACUM":52})",
                  R"({"RET":0,"OBJ":{"CPA_CD_CLIENTE_PREMIACAO_ACUM":52,"CPA_CD_CLIENTE":4,)"
                  R"("CPA_CD_PREMIACAO_ACUMULADA":5,"CPA_DS_MD5":"n","CPA_VL_FATOR_MOEDA":2}})",
                  nullptr,
                  "select cpa_cd_cliente || ':' || cpa_vl_fator_moeda || ':' || cpa_ds_md5 from "
                  "cliente_premiacao_acumulada where cpa_cd_cliente_premiacao_acum = 52",
                  "4:2.00:n"},
        CasoBaixa{"CupomGuardaOsCincoUltimosCaracteresDaReferencia", &consultar_cupom_desconto,
                  kCupons, 31, Tmd5::_UPDATE, "POST", "CUPOM_DESCONTO/CONSULTAR_ITEM_CODIGO",
                  R"({"CUD_CD_CUPOM_DESCONTO":31})",
                  R"({"RET":0,"OBJ":{"CUD_CD_CUPOM_DESCONTO":31,"CUD_DS_DESCRICAO":"Natal",)"
                  R"("CUD_DT_CUPOM":"01/12/2026 00:00:00","CUD_VL_VALOR":10,"CUD_CD_INCLUSAO":1},)"
                  R"("PRODUTO_PERMITIDO":[{"CDP_CD_CUPOM_DESCONTO_PRODUTO":312,)"
                  R"("CDP_CD_CUPOM_DESCONTO":99,"CDP_CD_PRODUTO":7,)"
                  R"("PRO_DS_REFERENCIA":"P54321"}]})",
                  "Função:CONSULTAR_ITEM_CODIGO", kProdutosCupom, "312:31:54321,321:32:00001"},
        CasoBaixa{"CupomExcluidoLevaSeusProdutos", &consultar_cupom_desconto, kCupons, 31,
                  Tmd5::_DELETE, "POST", "CUPOM_DESCONTO/CONSULTAR_ITEM_CODIGO", "", "{}", nullptr,
                  kCuponsEProdutos, "32 321"},
        CasoBaixa{
            "FidelidadeNovaGuardadaComoRecebida", &consultar_fidelidade, "", 40, Tmd5::_INSERT,
            "POST", "TALVERY_PDV/CONSULTAR_FIDELIDADE", R"({"fdf_cd_descricao_fidelidade":40})",
            fidelidade(R"("tpl_ds_nome_fidelidade":"Clube","fdf_ds_usuario":"posto",)"
                       R"("fdf_ds_senha":"senha-do-clube-40",)"
                       R"("fdf_ds_token_fixo":"token-do-clube-40","fdf_cd_tipo_fidelidade":2)"),
            "Função:CONSULTAR_FIDELIDADE",
            "select fdf_ds_descricao_fidelidade || ':' || fdf_ds_usuario || ':' || "
            "fdf_ds_senha || ':' || fdf_ds_token_fixo || ':' || fdf_cd_tipo_fidelidade "
            "from fidelidade where idt = 40",
            "Clube:posto:senha-do-clube-40:token-do-clube-40:2"},
        CasoBaixa{"PromocaoAlteradaSubstituiItensEBeneficios", &Promocao, kPromocoes, 8,
                  Tmd5::_UPDATE, "GET", "PROMOCAO/8", "",
                  promocao(8, R"("ITENS_VINCULADOS":[{"PRI_CD_PROMOCAO_ITEM":83,)"
                              R"("PRI_CD_PROMOCAO":0,"PRO_CD_PRODUTO":17},)"
                              R"({"PRI_CD_PROMOCAO_ITEM":84,"PRO_CD_PRODUTO":18}],)"
                              R"("BENEFICIOS":{"RET":0,"OBJ":[{"PRB_CD_PROMOCAO_BENEFICIO":85,)"
                              R"("PRO_CD_PRODUTO":19,"PRB_VL_DESCONTO":1.5}]})"),
                  "promocao - retorno: {", kMundoPromocao,
                  "b:85/8/19,b:92/9/1,i:83/8/17,i:84/8/18,i:91/9/1,p:8/Leve 3,p:9/outra"},
        CasoBaixa{"PromocaoExcluidaNaoDeixaItemNemBeneficio", &Promocao, kPromocoes, 8,
                  Tmd5::_DELETE, "GET", "PROMOCAO/8", "", "{}", nullptr, kMundoPromocao,
                  "b:92/9/1,i:91/9/1,p:9/outra"}),
    [](const auto& info) { return std::string(info.param.nome); });

// The trigger refuses the delete of the award itself, not of its children. Any child removed
// earlier in the step can only still be there if the whole removal was rolled back.
TEST_F(LoyaltyDownload, AnAwardWhoseRemovalFailsKeepsEveryChild) {
    conn_.exec(std::string(kPremiacoes) +
               "create function recusa() returns trigger language plpgsql as "
               "$$ begin raise exception 'premiação presa'; end $$;"
               "create trigger recusa before delete on premiacao_acumulada "
               "for each row execute function recusa();");

    // The database error must stay inside the step: it is logged and reported once, but does not
    // reach the caller.
    EXPECT_NO_THROW(premiacao_acumulada_consultar_item(h_.dmp)(5, Tmd5::_DELETE));
    EXPECT_EQ(recusasLogadas(), 1u);

    // Compares all five tables, so a child of award 5 lost before the refusal would show.
    EXPECT_EQ(valor(kMundoPremiacao), kMundoInicial);
    EXPECT_EQ(relatosDeErro(), 1u);
    // A transaction left open after the failure would make PostgreSQL reject the statements that
    // follow on this connection.
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
}

// In contrast to the refused removal, a failed download ends the process: the step throws
// ProcessEnded, and the fixture records the ending in endedWith.
TEST_F(LoyaltyDownload, APromotionAnswered404WritesNothingAndReachesTheErrorLog) {
    conn_.exec(kPromocoes);
    // The route is registered as a pattern, while the lookup further down uses the concrete path
    // PROMOCAO/8.
    standin_.route("GET", "PROMOCAO/{id}", Reply::json(R"({"erro":"não encontrada"})", 404));

    EXPECT_THROW(Promocao(h_.dmp)(8, Tmd5::_UPDATE), service::ProcessEnded);

    // Both promotions keep their old titles and children, so nothing was cleared ahead of the
    // reply. Row b:82/8/1 is benefit 82 of promotion 8 for product 1.
    EXPECT_EQ(valor(kMundoPromocao), "b:82/8/1,b:92/9/1,i:81/8/1,i:91/9/1,p:8/velha,p:9/outra");
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_TRUE(h_.endedWith.has_value());
    const auto pedidos = standin_.received("GET", "PROMOCAO/8");
    // Exactly one request also means that the 404 was not retried.
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].header("Accept"), "application/json");
}

// One secret is sent under a lower-case key and the other under an upper-case key, so masking that
// depends on the case of the name would let one of them through.
TEST_F(LoyaltyDownload, TheLoyaltySettingsReplyIsLoggedWithoutItsSecrets) {
    standin_.routine("TALVERY_PDV", "CONSULTAR_FIDELIDADE",
                     Reply::json(fidelidade(R"("fdf_ds_senha":"senha-do-clube-40",)"
                                            R"("FDF_DS_TOKEN_FIXO":"token-do-clube-40")")));

    EXPECT_TRUE(consultar_fidelidade(h_.dmp)(40, Tmd5::_INSERT));

    const std::string log = h_.logText();
    // These two positive checks come first for a reason: they prove that the request and the reply
    // were logged, without which the absence of the secrets would pass on an empty log.
    EXPECT_NE(log.find("fdf_cd_descricao_fidelidade"), std::string::npos) << log;
    EXPECT_NE(log.find("Retorno"), std::string::npos) << log;
    EXPECT_EQ(log.find("senha-do-clube-40"), std::string::npos) << log;
    EXPECT_EQ(log.find("token-do-clube-40"), std::string::npos) << log;
    // Masking applies to the log alone. The table must receive the real token, so hiding it before
    // the record is written would break this.
    EXPECT_EQ(valor("select fdf_ds_token_fixo from fidelidade where idt = 40"),
              "token-do-clube-40");
}

}  // namespace
}  // namespace talvery::sync::test
