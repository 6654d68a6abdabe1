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
#include "sync/common/nomeado.hpp"
#include "sync/fiscal/envio_reducao.hpp"
#include "sync/fiscal/reducao_z.hpp"

namespace talvery::sync::fiscal {

namespace {

using model::TConsultasReducaoZ;

constexpr std::string_view kAnalitico = "analitico";

std::string aparado(const db::Result& r, int row, std::string_view coluna) {
    const int c = r.column(coluna);
    return r.isNull(row, c) ? std::string() : std::string(text::trim(r.getText(row, c)));
}
double numero(const db::Result& r, int row, std::string_view coluna) {
    const int c = r.column(coluna);
    return r.isNull(row, c) ? 0 : r.getDouble(row, c);
}

json::Value analiticos(const Filhas& linhas) {
    json::Value lista = json::Value::array();
    for (const int i : linhas.linhas()) {
        json::Value o = json::Value::object();
        o.add("ECA_DS_ALIQUOTA", json::Value::string(aparado(linhas.r(), i, "situtributaria")));
        o.add("ECA_VL_ALIQUOTA", json::Value::number(numero(linhas.r(), i, "valortotalparcial")));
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

TDate diaDa(const Linha& reducao) { return TDate(reducao.dataHora("data")); }

// The packet of one day. The register file is written again from what the site now holds, so
// the packet built again for the mark carries the file as it stands then.
Pacote pacoteDaReducao(service::Tdmp& dmp, const Linha& reducao) {
    const db::Result& r = reducao.r();
    const int row = reducao.row();
    const TDate dia = diaDa(reducao);
    json::Value pacote = json::Value::object();
    pacote.add("ECM_DT_REDUCAO", json::Value::string(dateText(dia.days())));
    pacote.add("ECM_CD_ECF", json::Value::number(static_cast<std::int64_t>(
                                 reducao.nulo("idt") ? 0 : reducao.inteiro("idt"))));
    pacote.add("ECM_DS_COO_INICIO", json::Value::string(aparado(r, row, "cooinicio")));
    pacote.add("ECM_DS_COO_FINAL", json::Value::string(aparado(r, row, "coofinal")));
    pacote.add("ECM_DS_CRZ", json::Value::string(aparado(r, row, "crz")));
    pacote.add("ECM_DS_CRO", json::Value::string(aparado(r, row, "cro")));
    pacote.add("ECM_VL_BRUTO", json::Value::number(numero(r, row, "vendabruta")));
    pacote.add("ECM_VL_TOTALIZADOR", json::Value::number(numero(r, row, "gt")));
    model::TPAFECF paf;
    const std::filesystem::path arquivo = paf.GeraArquivoRegistros(
        dmp.paths().tmp(), dia, dia, true, nullptr, reducao.inteiro("idecf"));
    pacote.add("MOV_ECF", json::Value::string(textoMovEcf(arquivo)));
    pacote.add("MOV_ECF_NAME", json::Value::string(arquivo.filename().string()));
    pacote.add("ANALITICO", analiticos(reducao.filhas(kAnalitico)));
    return pacote;
}

// The PAF-ECF records signed again before the day's register file is written from them.
void assinaRegistros(TDate dia) {
    model::TPAFECF paf;
    paf.EncriptaMd5TodosA2();
    paf.EncriptaMd5TodosProdutos();
    paf.EncriptaMd5TodasBombasSubst();
    paf.EncriptaTodosAbastecimentos(dia);
}

}  // namespace

Envio EnvioDaReducao(service::Tdmp& dmp) {
    return {.tabela = "SINTEGRAREG60M",
            .chave = {{"DATA", "data"}, {"IDECF", "idecf"}},
            .selecao = TConsultasReducaoZ::sqlSintegra60MPendentes(),
            .ordem = "data, idecf",
            .filhos = {{.nome = kAnalitico,
                        .sql = TConsultasReducaoZ::sqlSintegra60ADosDias(),
                        .pai = "dia_ecf"}},
            // The day names its printer by the cloud's identifier: while the printer has none,
            // the day waits for the printer's registration.
            .nomeia = {{&kEmissorNomeado, "nomeado.IDECF = q.idecf"}},
            .rotina = "TALVERY_PDV",
            .funcao = "REDUCAO_INCLUIR_NOVO",
            .pacote = [&dmp](const Linha& reducao) { return pacoteDaReducao(dmp, reducao); },
            .marca = {.conjunto = "INTEGRACAOWEB = 'S'"}};
}

bool EnviaReducaoz(service::Tdmp& dmp) {
    const Envio envio = EnvioDaReducao(dmp);
    EnvioEmCurso envios(dmp, envio);
    dmp.logRetorno("Enviando Reducao Z");
    if (envios.linhas() == 0) return true;
    dmp.logRetorno("Reducoes Pendentes:" + std::to_string(envios.linhas()));
    bool resultado = false;
    for (std::size_t i = 0; i < envios.linhas(); ++i) {
        const Linha reducao = envios.linha(i);
        const TDate dia = diaDa(reducao);
        dmp.logRetorno("Enviando Reducao Z -" + dateText(dia.days()) + " - " +
                       aparado(reducao.r(), reducao.row(), "ecf_serie"));
        // A day with sales but no analytic line yet waits for its lines.
        if (reducao.filhas(kAnalitico).empty() &&
            numero(reducao.r(), reducao.row(), "vendabruta") != 0) {
            continue;
        }
        assinaRegistros(dia);
        // A day whose packet cannot be built, or that the cloud refuses, waits alone.
        const std::optional<Pacote> pacote = envios.pacote(i);
        if (!pacote) continue;
        const RespostaEnvio resposta = envios.envia(*pacote);
        if (resposta.recusa) envios.recusada(i, *resposta.recusa);
        if (!resposta.aceito) continue;
        resultado = true;
        const Enviada enviada{i, &*pacote, 0};
        envios.marca({&enviada, 1});
    }
    return resultado;
}

}  // namespace talvery::sync::fiscal
