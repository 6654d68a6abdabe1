// The fixture of the fiscal upload tests: the step fixture's site database with sales, NFC-e
// and SAT documents, issuers, SAT devices and tills made in one line each, and the bodies the
// stand-in received read back.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "service/log.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {

inline constexpr std::string_view kRotaNfce = "TALVERY_PDV/INCLUIR_NFCE";
inline constexpr std::string_view kRotaSat = "TALVERY_PDV/INCLUIR_SAT";
inline constexpr std::string_view kRotaStatusNota = "TALVERY_PDV/CONSULTA_STATUS_NOTA_SAIDA";
inline constexpr std::string_view kRotaEcf = "ECF/INCLUIR";
inline constexpr std::string_view kRotaIncluirSat = "TALVERY_PDV/INCLUIR_SAT_EQUIPAMENTO";
inline constexpr std::string_view kRotaAlterarSat = "TALVERY_PDV/ALTERAR_SAT_EQUIPAMENTO";
inline constexpr std::string_view kRotaPdvSat = "TALVERY_PDV/ALTERAR_PDV_COM_SAT_EQUIPAMENTO";

inline const standin::Reply kAceite = standin::Reply::json(R"({"RET":0})");
// A refusal the client hands to the error log.
inline const standin::Reply kRecusa = standin::Reply::json(R"({"RET":1,"DET":"x"})");

// Accepts the packets whose body holds `trecho` and refuses the others without an error
// message (RET 2), so a test sees which rows were marked.
inline standin::Handler aceitaSe(std::string trecho) {
    return [trecho = std::move(trecho)](const standin::ReceivedRequest& r) {
        return standin::Reply::json(r.body.find(trecho) != std::string::npos ? R"({"RET":0})"
                                                                             : R"({"RET":2})");
    };
}

class FiscalUploadTest : public StepTest {
  protected:
    // A sale; values are SQL.
    void venda(const std::string& codi, const std::string& venCdVenda = "null",
               const std::string& integracaoweb = "'S'", const std::string& motivo = "null") {
        conn_.exec(
            "insert into pedido (codi, ven_cd_venda, integracaoweb,"
            " ven_tx_motivo_cancelamento) values ('" +
            codi + "', " + venCdVenda + ", " + integracaoweb + ", " + motivo + ")");
    }
    // An unsent NFC-e of that sale with every column filled.
    void nfce(const std::string& codi, const std::string& status) {
        conn_.exec(
            "insert into nfce (nfc_cd_pedido, nfc_ds_chave, nfc_cd_nota, nfc_ds_xml,"
            " nfc_fl_status, nfc_dt_recibo, nfc_fl_vintoraweb, nfc_cd_serie, nfc_ds_protocolo,"
            " nfc_tx_xml_cancelamento, nfc_tx_motivo_cancelamento,"
            " nfc_ds_protocolo_cancelamento) values ('" +
            codi + "', 'CH" + codi + "', 7, '<NFe>" + codi + "</NFe>', '" + status +
            "', '2026-03-05', 'N', 1, 'PR" + codi + "', 'XC" + codi + "', 'MC" + codi + "', 'PC" +
            codi + "')");
    }
    // An unsent SAT receipt of status "A" of that sale.
    void sat(const std::string& codi) {
        conn_.exec(
            "insert into sat (sat_ds_pedido, sat_tx_xml, sat_dt_recibo, sat_fl_status,"
            " sat_ds_chave, sat_cd_numero, sat_fl_vintoraweb, sat_cd_numero_serie,"
            " sat_tx_cancelamento, sat_ds_chave_cancelamento, sat_cd_numero_cancelamento)"
            " values ('" +
            codi + "', '<CFe/>', '2026-03-05', 'A', 'CFe" + codi + "', " + codi +
            ", 'N', 900, '<Canc/>', 'CC" + codi + "', 10" + codi + ")");
    }
    // A SAT device; values are SQL.
    void equipamento(int chave, const std::string& idt, const std::string& integracaoweb) {
        conn_.exec(
            "insert into sat_equipamento (sae_cd_sat_equipamento, sae_ds_sat_equipamento,"
            " sae_tx_chave_ac, sae_tx_codigo_ativacao, sae_ds_tcp_ip, sae_ds_porta_tcp,"
            " sae_ds_mfe_chave_requisicao, sae_ds_mfe_chave_acesso_validador, sae_cd_idt,"
            " sae_fl_integracaoweb) values (" +
            std::to_string(chave) + ", 'SAT " + std::to_string(chave) + "', 'ac-" +
            std::to_string(chave) + "-segredo', 'ativa-" + std::to_string(chave) +
            "-segredo', '10.0.0." + std::to_string(chave) + "', '9000', 'req-" +
            std::to_string(chave) + "-segredo', 'val-" + std::to_string(chave) + "-segredo', " +
            idt + ", " + integracaoweb + ")");
    }
    // A till pointing to a SAT device; values are SQL.
    void pdv(const std::string& codpdv, int idt, const std::string& satEquipamento,
             const std::string& alterado) {
        conn_.exec(
            "insert into pdv (codpdv, idt, pdv_cd_sat_equipamento, pdv_bl_alterado)"
            " values ('" +
            codpdv + "', " + std::to_string(idt) + ", " + satEquipamento + ", " + alterado + ")");
    }

    // The bodies the stand-in received on that route, parsed, in order.
    std::vector<json::Value> recebidos(std::string_view rota) const {
        std::vector<json::Value> corpos;
        for (const auto& r : standin_.received("POST", rota)) corpos.push_back(json::parse(r.body));
        return corpos;
    }
    // The sales-only log, whole.
    std::string logVendas() {
        std::ifstream in(h_.dmp.log().root() / service::kVendasFileName, std::ios::binary);
        std::ostringstream texto;
        texto << in.rdbuf();
        return texto.str();
    }
};

}  // namespace talvery::sync::test
