// The fixture of the sales upload tests: the step fixture's site database with a till, the NFC-e
// pseudo-series and a mobile terminal, pending sales made in one line, and the sales packets the
// stand-in received read back.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "service/log.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {

inline constexpr std::string_view kRotaVendas = "TALVERY_PDV/VENDA_INCLUIR_NOVO";

class VendasTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(
            "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt) values"
            " (1, '2026-04-06', '1', '001', 801);"
            "insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, idt) values"
            " (10, 'NFC', 'NFCE', 'NFCE', 'NFCE', 765);"
            "insert into pdv (codpdv, idt, tipo) values ('001', 31, 'M')");
    }

    // Pending sales `de` to `ate` (codes of 8 digits, in that order of time) of model `modelo`;
    // `situ` is SQL ("null" live, "'X'" cancelled). Each has the uuid ...-<12-digit code>.
    void vendas(int de, int ate, const std::string& modelo = "02",
                const std::string& situ = "null") {
        conn_.exec(
            "insert into pedido (codi, ven_ds_modelo, idecf, cupom, situ, dtem, turno, pdv,"
            " integracaoweb, ven_fl_pedido_finalizado, ven_ds_uuid, valortotal, hsmov,"
            " ven_ts_venda) select lpad(i::text, 8, '0'), '" +
            modelo + "', 10, '0', " + situ +
            ", '2026-04-06', '1', '001', 'N', 'S',"
            " ('20120120-0000-4000-8000-' || lpad(i::text, 12, '0'))::uuid, 0, '10:00:00',"
            " timestamp '2026-04-06 10:00:00' + i * interval '1 second'"
            " from generate_series(" +
            std::to_string(de) + ", " + std::to_string(ate) + ") i");
    }
    // Sale i paid with pre-paid credit and carrying its unsent signed document (key and number
    // i, images "doc<i>" and "ass<i>").
    void prePagoAssinado(int i) {
        const std::string n = std::to_string(i);
        conn_.exec("insert into prazos (codpra, idt, tpprazo) select '005', 905, 'PRE'"
                   " where not exists (select 1 from prazos where codpra = '005');"
                   "insert into formaspagrecebida (nomeforma, valor, pedido, codpra, data) values"
                   " ('PRE PAGO', 5, '" + codigo(i) + "', '005', '2026-04-06');"
                   "insert into documentos_assinados (doa_cd_documento_assinado, doa_cd_documento,"
                   " doa_cd_tipo_documento, doa_ds_base64_png, doa_ds_assinatura_base64_png,"
                   " doa_bl_integrado) values (" + n + ", " + n + ", 2, 'doc" + n + "', 'ass" +
                   n + "', false)");
    }
    // An unsent NFC-e of status "A" of the sale of that code.
    void nfce(const std::string& codi) {
        conn_.exec(
            "insert into nfce (nfc_cd_pedido, nfc_cd_nota, nfc_fl_status, nfc_fl_vintoraweb)"
            " values ('" + codi + "', 1, 'A', 'N')");
    }
    static std::string codigo(int i) {
        std::string c = std::to_string(i);
        return std::string(8 - c.size(), '0') + c;
    }
    static std::string uuid(int i) {
        std::string c = std::to_string(i);
        return "20120120-0000-4000-8000-" + std::string(12 - c.size(), '0') + c;
    }

    // How many sales each packet held, in order.
    std::vector<std::size_t> pacotes() const {
        std::vector<std::size_t> tamanhos;
        for (const auto& r : standin_.received("POST", kRotaVendas)) {
            tamanhos.push_back(json::parse(r.body).size());
        }
        return tamanhos;
    }
    std::string enviadas() { return valor("select count(*) from pedido where integracaoweb = 'S'"); }
    std::string pendentes() { return valor("select count(*) from pedido where integracaoweb = 'N'"); }
    std::string logVendas() {
        std::ifstream in(h_.dmp.log().root() / service::kVendasFileName, std::ios::binary);
        std::ostringstream texto;
        texto << in.rdbuf();
        return texto.str();
    }
};

}  // namespace talvery::sync::test
