// The upload of the pending Z reductions, each with its analytic lines and the register file
// of its day and printer in Base64.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/datetime.hpp"
#include "core/text.hpp"
#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "json/json.hpp"
#include "model/fiscal/paf_ecf.hpp"
#include "model/fiscal/reducao_z_consultas.hpp"
#include "sync/common/aceite.hpp"
#include "sync/fiscal/reducao_z.hpp"

namespace talvery::sync::fiscal {

namespace {

using model::TConsultasReducaoZ;

std::string aparado(const db::Result& r, int row, std::string_view coluna) {
    const int c = r.column(coluna);
    return r.isNull(row, c) ? std::string() : std::string(text::trim(r.getText(row, c)));
}
double numero(const db::Result& r, int row, std::string_view coluna) {
    const int c = r.column(coluna);
    return r.isNull(row, c) ? 0 : r.getDouble(row, c);
}

json::Value analiticos(const db::Result& linhas) {
    json::Value lista = json::Value::array();
    for (int i = 0; i < linhas.rows(); ++i) {
        json::Value o = json::Value::object();
        o.add("ECA_DS_ALIQUOTA", json::Value::string(aparado(linhas, i, "situtributaria")));
        o.add("ECA_VL_ALIQUOTA", json::Value::number(numero(linhas, i, "valortotalparcial")));
        lista.push(std::move(o));
    }
    return lista;
}

// The register file as the reduction carries it: Base64 lines separated by CR LF. The shared
// encoder ends every full line, the last one too, so a text of full lines loses its final
// break here.
std::string textoMovEcf(const std::filesystem::path& arquivo) {
    constexpr std::string_view kQuebra = "\r\n";
    std::string texto = cloud::TJsonClientDataSet::EncodeStreamToBase64(arquivo.string());
    if (texto.ends_with(kQuebra)) texto.resize(texto.size() - kQuebra.size());
    return texto;
}

}  // namespace

bool EnviaReducaoz(service::Tdmp& dmp) {
    const db::Result pendentes = TConsultasReducaoZ::cds_Sintegra60M();
    dmp.logRetorno("Enviando Reducao Z");
    if (pendentes.empty()) return true;
    dmp.logRetorno("Reducoes Pendentes:" + std::to_string(pendentes.rows()));
    bool resultado = false;
    for (int i = 0; i < pendentes.rows(); ++i) {
        const TDate dia = pendentes.getDate(i, "data");
        const int idecf = pendentes.getInt32(i, "idecf");
        const std::string diaTexto = dateText(dia.days());
        json::Value pacote = json::Value::object();
        pacote.add("ECM_DT_REDUCAO", json::Value::string(diaTexto));
        pacote.add(
            "ECM_CD_ECF",
            json::Value::number(static_cast<std::int64_t>(
                pendentes.isNull(i, pendentes.column("idt")) ? 0 : pendentes.getInt32(i, "idt"))));
        pacote.add("ECM_DS_COO_INICIO", json::Value::string(aparado(pendentes, i, "cooinicio")));
        pacote.add("ECM_DS_COO_FINAL", json::Value::string(aparado(pendentes, i, "coofinal")));
        pacote.add("ECM_DS_CRZ", json::Value::string(aparado(pendentes, i, "crz")));
        pacote.add("ECM_DS_CRO", json::Value::string(aparado(pendentes, i, "cro")));
        const double bruto = numero(pendentes, i, "vendabruta");
        pacote.add("ECM_VL_BRUTO", json::Value::number(bruto));
        pacote.add("ECM_VL_TOTALIZADOR", json::Value::number(numero(pendentes, i, "gt")));
        dmp.logRetorno("Enviando Reducao Z -" + diaTexto + " - " +
                       aparado(pendentes, i, "ecf_serie"));

        const db::Result linhas = TConsultasReducaoZ::cds_Sintegra60A(dia, idecf);
        if (linhas.empty() && bruto != 0) continue;

        model::TPAFECF paf;
        paf.EncriptaMd5TodosA2();
        paf.EncriptaMd5TodosProdutos();
        paf.EncriptaMd5TodasBombasSubst();
        paf.EncriptaTodosAbastecimentos(dia);
        const std::filesystem::path arquivo =
            paf.GeraArquivoRegistros(dmp.paths().tmp(), dia, dia, true, nullptr, idecf);
        pacote.add("MOV_ECF", json::Value::string(textoMovEcf(arquivo)));
        pacote.add("MOV_ECF_NAME", json::Value::string(arquivo.filename().string()));
        pacote.add("ANALITICO", analiticos(linhas));

        if (EnviaAceito(dmp, "TALVERY_PDV", "REDUCAO_INCLUIR_NOVO", std::move(pacote))) {
            resultado = true;
            ConfirmaReducaoExportado(dmp, diaTexto, idecf);
        }
    }
    return resultado;
}

}  // namespace talvery::sync::fiscal
