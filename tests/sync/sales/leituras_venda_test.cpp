// The sub-records the sales upload reads with its sales give the very documents the per-sale
// readings give: a seeded set of sales with every kind of sub-record, rows of the sales
// interleaved in the tables and out of key order, built sale by sale and from the upload's
// reading of the child rows of one, four or all sales at a time, in any order.
#include "sync/sales/leituras_venda.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/sales/venda_dao.hpp"
#include "service/empresa/empresa.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/sales/documento_venda.hpp"
#include "sync/sales/inclui_venda.hpp"
#include "sync/sales/pagamentos_venda.hpp"

namespace talvery::sync::test {
namespace {

// The sales get the codes 00000001 to 00000014. Fourteen is more than three windows of four (4 + 4
// + 4 + 2), so a window of four has to read more than once and cannot end on a full one when going
// forward.
constexpr int kVendas = 14;
// The seed is fixed, so a build draws the same set on each run. Changing it, or adding or removing
// a draw, moves the values drawn afterwards, and the presence checks in the test below depend on
// which rows come out.
constexpr unsigned kSemente = 79;

// Each registry row has a local code and a different idt, and the documents must show the idt:
// customer '00012' travels as 512, the cash desk row as 801 and ecf 10 as 765. A document that
// copied the local code would not pass the presence checks. Terms '003' and '010' share the type
// NOTAS, so a lookup by type alone has two candidates.
constexpr const char* kCadastros = R"(
insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, idt) values
  (3, '001', 'ECF-1', 'MARCA', 'MODELO', 703), (10, 'NFC', 'NFCE', 'NFCE', 'NFCE', 765);
insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt) values
  (1, '2026-04-06', '1', '001', 801);
insert into clientes (cli_cod_a, idt, cgccpf) values ('00012', 512, '11111111111'),
  ('00013', 513, '33333333333');
insert into prazos (codpra, idt, tpprazo) values
  ('001', 901, 'DINHEIRO'), ('002', 902, 'CARTÃO CREDITO'), ('003', 903, 'NOTAS'),
  ('005', 905, 'PRE'), ('006', 906, 'CHEQUE'), ('007', 907, 'CARTA'), ('008', 908, 'TRANSF'),
  ('009', 909, 'PONTOS'), ('010', 910, 'NOTAS');
insert into administradora (codadm, idt) values ('11', 611);
)";

// Pads with zeros to the eight characters of a sale code: 7 gives "00000007" and 14 gives
// "00000014". The number may have at most eight digits, because 8 - c.size() is unsigned and would
// wrap round.
std::string codigo(int i) {
    std::string c = std::to_string(i);
    return std::string(8 - c.size(), '0') + c;
}

// Quotes a value for the SQL text without escaping, so it suits the codes made here, which hold no
// quote.
std::string q(const std::string& s) { return "'" + s + "'"; }

// The rows of the seeded set, one statement per row, in an order that mixes the sales.
std::vector<std::string> linhasSemeadas() {
    // Every draw and the final shuffle take from this one generator, so the number and order of
    // the calls are part of what defines the set.
    std::mt19937 gerador(kSemente);
    // Gives 0 to n, both included: ate(3) is 0, 1, 2 or 3, and ate(1) decides whether an optional
    // row exists.
    const auto ate = [&](int n) { return int(gerador() % unsigned(n + 1)); };
    // Picks one piece of ready SQL. The options bring their own quotes, so null can stand beside
    // them, and one option may fill several columns, which keeps values that belong together in a
    // single draw.
    const auto um = [&](std::initializer_list<const char*> opcoes) {
        return std::string(*(opcoes.begin() + gerador() % opcoes.size()));
    };
    // The sales are kept apart from their rows because only the rows get shuffled.
    std::vector<std::string> vendas;
    std::vector<std::string> linhas;
    // One counter serves the tables that get a generated key, so no such key repeats even across
    // tables. It is raised before use, so the first key is 1001, well above the sale numbers 1 to
    // 14 that some tables use as their reference.
    int chave = 1000;
    for (int i = 1; i <= kVendas; ++i) {
        const std::string c = codigo(i);
        // Sales 3, 6, 9 and 12 are of model 65 on ecf 10 with coupon '0'; the others are of model
        // 02 on ecf 3 with coupon '7'.
        const bool nfce = i % 3 == 0;
        // The uuid ends in the sale code, padded from eight to twelve digits, so each sale has its
        // own. Customer, payment term and voucher are drawn, and customer and voucher may be null.
        vendas.push_back(
            "insert into pedido (codi, ven_ds_modelo, idecf, cupom, dtem, turno, pdv, clie,"
            " integracaoweb, ven_fl_pedido_finalizado, valortotal, formapg, hsmov, ven_ts_venda,"
            " ven_ds_voucher_novenovepop, ven_ds_uuid) values (" +
            q(c) + ", " + (nfce ? "'65', 10, '0'" : "'02', 3, '7'") +
            ", '2026-04-06', '1', '001', " + um({"'00012'", "'00013'", "null"}) + ", 'N', 'S', " +
            std::to_string(10 + ate(90)) + ", " + um({"'001'", "'006'", "'007'", "'008'"}) +
            ", '10:00:00', '2026-04-06 10:00:00', " + um({"null", "'NNP-1'"}) +
            ", '20260406-0000-4000-8000-" + std::string(12 - c.size(), '0') + c + "')");
        // A signed document for each sale: only a pre-paid one carries it.
        linhas.push_back(
            "insert into documentos_assinados (doa_cd_tipo_documento, doa_cd_documento,"
            " doa_ds_base64_png, doa_ds_assinatura_base64_png, doa_bl_integrado) values (2, " +
            std::to_string(i) + ", 'PNG-" + c + "', 'ASS-" + c + "', false)");
        // The note number is 5000 plus the sale number, so sale 3 has note 5003. The test looks
        // for a coupon that starts with 50, which the '0' and '7' stored in the sale cannot give.
        if (nfce) {
            linhas.push_back(
                "insert into nfce (nfc_cd_pedido, nfc_cd_nota, nfc_fl_status) values (" + q(c) +
                ", " + std::to_string(5000 + i) + ", 'A')");
        }
        // A sale may have no items at all; ate is called once, when the loop starts.
        for (int n = ate(3); n > 0; --n) {
            // The key is kept in a variable because the vouchers and variables below refer to the
            // item by it.
            const int item = ++chave;
            const std::string imposto = um({"1.5", "null"});
            linhas.push_back(
                "insert into itemped (vei_cd_itemped, pedido, codpec, quant, preco, valitem,"
                " pespecial, vei_cd_mesa, vei_ds_id_kit, vei_cd_produto_info,"
                " vei_vl_quantidade_info, vei_vl_base_calc_icms, vei_vl_icms,"
                " vei_vl_base_calc_pis, vei_vl_pr_pis, vei_vl_pis, vei_vl_base_calc_cofins,"
                " vei_vl_pr_cofins, vei_vl_cofins) values (" +
                std::to_string(item) + ", " + q(c) + ", '00001', " + std::to_string(1 + ate(3)) +
                ", 4.5, 9, " + um({"'S'", "'N'"}) + ", " + um({"null", "0", "4"}) + ", " +
                um({"null", "'K1'", "'K2'"}) + ", " + um({"7", "8"}) + ", " + um({"1", "2", "-3"}) +
                ", 9, 1.62, 9, 1.65, " + imposto + ", 9, 7.6, 0.68)");
            // These rows name the item and not the sale, so a reading for several sales has to
            // find their sale through the item.
            for (int v = ate(2); v > 0; --v) {
                const std::string voucher = std::to_string(++chave);
                linhas.push_back(
                    "insert into venda_item_voucher (viv_cd_venda_item_voucher, viv_cd_venda_item,"
                    " viv_ds_voucher, viv_vl_voucher) values (" +
                    voucher + ", " + std::to_string(item) + ", 'V-" + voucher + "', 2.5)");
            }
            for (int v = ate(2); v > 0; --v) {
                linhas.push_back(
                    "insert into venda_item_variavel (viv_cd_venda_item_variavel,"
                    " viv_cd_venda_item, viv_cd_produto_variavel, viv_vl_quantidade) values (" +
                    std::to_string(++chave) + ", " + std::to_string(item) + ", " +
                    std::to_string(ate(20)) + ", 1.5)");
            }
        }
        // The name and the value come from one draw, but the term is drawn on its own, so a name
        // can meet a term of another type. The two dates matter for pre-paid rows, which may fall
        // on the same day or on different ones.
        for (int n = ate(3); n > 0; --n) {
            linhas.push_back(
                "insert into formaspagrecebida (id, nomeforma, valor, pedido, codpra, resgate,"
                " data) values (" +
                std::to_string(++chave) + ", " +
                um({"'DINHEIRO', 10", "'PONTOS FIDELIDADE', 5", "'PRE PAGO', 7", "'TROCO', 1"}) +
                ", " + q(c) + ", " + um({"'001'", "'009'", "'005'"}) + ", " + um({"null", "1"}) +
                ", " + um({"'2026-04-01'", "'2026-04-02'"}) + ")");
        }
        // The five boat columns come from one draw: either all are null or all are filled, never a
        // mix.
        for (int n = ate(3); n > 0; --n) {
            linhas.push_back(
                "insert into financeiro (codi, docu, clie, prazo, valor, dtvc,"
                " not_cd_cliente_embarcacao, not_ds_rod_sindicato, not_ds_rod_seap,"
                " not_vl_litragem, not_vl_valor_litro, cupom) values (" +
                std::to_string(++chave) + ", " + q(c) + ", " + um({"'00012'", "'00013'"}) + ", " +
                um({"'003'", "'010'", "'005'"}) + ", " + std::to_string(1 + ate(50)) + ", " +
                um({"'2026-05-01'", "'2026-04-20'"}) + ", " +
                um({"null, null, null, null, null", "7, 'S-1', 'P-2', 10.5, 5.79"}) + ", " +
                um({"'C1'", "'C2'"}) + ")");
        }
        for (int n = ate(2); n > 0; --n) {
            linhas.push_back(
                "insert into cartes (controle, docu, valor, bompa, codadm, autoriza, car_ds_nsu)"
                " values (" +
                std::to_string(++chave) + ", " + q(c) + ", " + std::to_string(1 + ate(40)) +
                ", '2026-05-06', '11', 'A', ' 12 ')");
        }
        if (ate(1)) {
            linhas.push_back(
                "insert into cheques (controle, docu, valor, bompar, cheque, banco) values (" +
                std::to_string(++chave) + ", " + q(c) + ", 30, '2026-05-10', '000123', '001')");
        }
        // This table refers to the sale by number and not by its padded code, as the signed
        // documents do: sale 7 is 7 here and '00000007' elsewhere.
        if (ate(1)) {
            linhas.push_back(
                "insert into carta (docu, motorista, valor, clie, dtvc, cod_carta) values (" +
                std::to_string(i) + ", 'JOAO', 30, '00013', '2026-04-30', 'CF-" +
                std::to_string(i) + "')");
        }
        if (ate(1)) {
            linhas.push_back(
                "insert into creditoscliente (pedidousado, numero_vale, valor, val_fl_tipo) values"
                " (" +
                q(c) + ", " + std::to_string(++chave) + ", 25, 'C')");
        }
        if (ate(1)) {
            linhas.push_back("insert into chequesd (controle, docu, obs, bompar, valor) values (" +
                             std::to_string(++chave) + ", " + q(c) + ", 'T', '2026-04-10', 3)");
        }
        if (ate(1)) {
            linhas.push_back(
                "insert into transferencia_bancaria (trb_cd_transferencia_bancaria,"
                " ven_ds_referencia, trb_cd_conta, trb_dt_transferencia_bancaria,"
                " trb_vl_transferencia_bancaria, trb_ds_documento) values (" +
                std::to_string(++chave) + ", " + q(c) + ", 3, '2026-04-06', 20, 'DOC')");
        }
        for (int n = ate(2); n > 0; --n) {
            linhas.push_back(
                "insert into pedido_empenho (pde_codi_pedido, pde_cd_nota_empenho) values (" +
                q(c) + ", " + std::to_string(ate(60)) + ")");
        }
        for (int n = ate(2); n > 0; --n) {
            linhas.push_back(
                "insert into venda_centro_custo (vcc_cd_venda_centro_custo, vcc_ds_pedido,"
                " vcc_cd_cliente_centro_custo) values (" +
                std::to_string(++chave) + ", " + q(c) + ", " + std::to_string(ate(9)) + ")");
        }
        for (int n = ate(2); n > 0; --n) {
            const std::string motorista = std::to_string(++chave);
            linhas.push_back(
                "insert into venda_motorista (vmo_cd_venda_motorista, vmo_ds_pedido,"
                " vmo_ds_motorista) values (" +
                motorista + ", " + q(c) + ", 'M" + motorista + "')");
        }
        // The first tax number belongs to no customer registered above, while the second is that
        // of customer '00012'.
        if (ate(1)) {
            linhas.push_back(
                "insert into pedido_endereco (pee_ds_pedido, pee_ds_cnpj_cpf, pee_ds_cidade)"
                " values (" +
                q(c) + ", " + um({"'22222222222'", "'11111111111'"}) + ", 'PALMAS')");
        }
        for (int n = ate(3); n > 0; --n) {
            linhas.push_back(
                "insert into venda_valor (vvl_cd_venda_valor, vvl_ds_pedido, vvl_fl_tipo,"
                " vvl_vl_valor) values (" +
                std::to_string(++chave) + ", " + q(c) + ", " + um({"'D'", "'A'"}) + ", 1.5)");
        }
        for (int n = ate(2); n > 0; --n) {
            linhas.push_back(
                "insert into venda_cupom (vdc_cd_venda_cupom, vdc_ds_pedido, vdc_fl_tipo,"
                " vdc_cd_cupom_desconto, vdc_vl_valor) values (" +
                std::to_string(++chave) + ", " + q(c) + ", 'P', " + std::to_string(ate(99)) +
                ", 2)");
        }
        if (ate(1)) {
            linhas.push_back(
                "insert into venda_abasteceai (vab_ds_venda_referencia, vab_fl_tipo,"
                " vab_ts_evento, vab_ds_id_pedido, vab_ds_id_transacao, vab_ds_qr_code,"
                " vab_vl_transacao, vab_vl_dinheiro, vab_vl_saldo) values (" +
                q(c) + ", 'A', '2026-04-06 10:00:00', 'P-" + std::to_string(i) +
                "', 'T-1', 'QR-1', 12.5, 0, 0)");
        }
    }
    // The sales first (their rows refer to them), then their rows interleaved in every table,
    // and out of their keys' order.
    std::shuffle(linhas.begin(), linhas.end(), gerador);
    // The sales stay in code order and the shuffled rows follow them. The shuffle can put a
    // voucher or a variable ahead of its item, so those tables must accept a row whose item is not
    // there yet.
    vendas.insert(vendas.end(), linhas.begin(), linhas.end());
    return vendas;
}

class LeiturasDaVendaTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(kCadastros);
        // The registry rows are in place before the first sale, and each statement runs by itself
        // in the order of the list.
        for (const std::string& linha : linhasSemeadas()) conn_.exec(linha);
        // Refreshes the planner's statistics, so the queries are planned for the rows just
        // inserted; it changes no data.
        conn_.exec("analyze");
    }

    // Builds the expected text with no earlier reading passed in, so the sub-records are read for
    // this sale alone. The code must exist, since the sale is used without a check.
    std::string documento(const std::string& c) {
        auto venda = model::TVendaDao::Read(c);
        return json::write(MontaDocumentoVenda(h_.dmp, *venda, empresa_));
    }

    // Both ways of building a document get this same object, so its data cannot cause a difference
    // between them.
    service::TEmpresa empresa_;
};

TEST_F(LeiturasDaVendaTest, EveryWindowGivesTheDocumentsOfThePerSaleReadings) {
    std::map<std::string, std::string> esperados;
    std::string todos;
    for (int i = 1; i <= kVendas; ++i) {
        todos += esperados[codigo(i)] = documento(codigo(i));
    }
    // The set is varied: every kind of sub-record shows in some document.
    for (const char* chave : {"\"ITEM_VOUCHER\"",
                              "\"ITEM_VARIAVEL\"",
                              "\"ITEM_RESTAURANTE\"",
                              "\"VEI_VL_PIS\"",
                              "\"PAG_FLAG_TIPOPRAZO\":\"N\"",
                              "\"PAG_FLAG_TIPOPRAZO\":\"C\"",
                              "\"PAG_FLAG_TIPOPRAZO\":\"H\"",
                              "\"PAG_FLAG_TIPOPRAZO\":\"F\"",
                              "\"PAG_FLAG_TIPOPRAZO\":\"V\"",
                              "\"PAG_FLAG_TIPOPRAZO\":\"P\"",
                              "\"PAG_FLAG_TIPOPRAZO\":\"T\"",
                              "\"PAG_FLAG_TIPOPRAZO\":\"B\"",
                              "\"DOCUMENTO_ASSINADO\"",
                              "\"VEP_DS_NOME_FORMA\"",
                              "\"CD_NOTA_EMPENHO\"",
                              "\"CCC_CD_CLIENTE_CENTRO_CUSTO\"",
                              "\"VMO_DS_MOTORISTA\"",
                              "\"VENDA_ENDERECO\"",
                              "\"VVL_FL_TIPO\"",
                              "\"VDC_FL_TIPO\"",
                              "\"VDK_DS_ID_KIT\"",
                              "\"VEN_JS_ABASTECE_AI\"",
                              "\"VENDA_EMBARCACAO\"",
                              "\"VEN_CD_CLIENTE\":512",
                              "\"VEN_CD_CAIXA\":801",
                              "\"VEN_CD_ECF\":765",
                              "\"VEN_DS_CUPOM\":\"50"}) {
        // Without this check two ways that both lost a kind of sub-record would still agree. The
        // message names the key that was not found.
        EXPECT_NE(todos.find(chave), std::string::npos) << chave;
    }
    // A window of 0 stands for all the sales in one read.
    for (const std::size_t janela : {std::size_t{1}, std::size_t{4}, std::size_t{0}}) {
        SCOPED_TRACE("child rows of " + std::to_string(janela) + " sales a read");
        // The fixed data is made anew for each window, so one round takes nothing over from the
        // round before.
        FixosDoEnvio fixos{DiaDoRelogio(h_.dmp), {}};
        const Envio envio = EnvioDasVendas(h_.dmp, empresa_, fixos, janela);
        EnvioEmCurso envios(h_.dmp, envio);
        // An assertion that stops the test, because with no rows the loop below would compare
        // nothing and pass.
        ASSERT_EQ(envios.linhas(), std::size_t{kVendas});
        // From the last sale back: each read takes the sales from the one asked on, up to the
        // first one read already.
        for (std::size_t k = 0; k < envios.linhas(); ++k) {
            // With a window of four the order is reversed: k = 0 asks for row 13 and k = 13 for
            // row 0. The windows of one and of all go forward from row 0.
            const std::size_t i = janela == 4 ? envios.linhas() - 1 - k : k;
            // The code comes from the upload's own row, so the comparison does not depend on the
            // order in which the upload lists the sales.
            const std::string c = envios.linha(i).texto("codi");
            const std::optional<Pacote> pacote = envios.pacote(i);
            ASSERT_TRUE(pacote.has_value()) << c;
            // The whole text is compared, so a different order of keys or of sub-records fails as
            // well as a different value.
            EXPECT_EQ(pacote->texto, esperados[c]) << c;
        }
    }
    EXPECT_FALSE(h_.endedWith.has_value());
}

}  // namespace
}  // namespace talvery::sync::test
