// The upload of locally scheduled price changes, group by group.
#include "sync/prices/enviar_troca_de_precos.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/datetime.hpp"
#include "json/json.hpp"
#include "model/prices/altera_preco.hpp"
#include "model/prices/altera_preco_produto.hpp"
#include "sync/common/envio.hpp"
#include "sync/prices/do_site.hpp"
#include "sync/prices/turno_programado.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "ALTERA_PRECO";
constexpr std::string_view kFuncao = "INCLUIR";
constexpr std::string_view kTipoProduto = "C";
constexpr std::string_view kTipoLocalPrevisto = "A";
constexpr std::string_view kTipoNuvemPrevisto = "P";
// The columns that put a row in its group: one cloud change per group.
constexpr std::string_view kColunasDoGrupo[] = {"data_prevista", "hora_prevista", "tipo_previsao",
                                                "situ", "turno"};

// The site's rows with their products, in the order they were recorded; the price-change
// download leaves these rows alone by the same rule. A group is matched by equal values, a
// shift that is null or empty as null: a row missing one of the other values, or whose shift is
// an empty text, is in no group and never goes up, nor is one whose product the site lacks (there
// is nothing the cloud could price).
const std::string kSqlPendentes =
    "select p.idt as app_cd_produto, p.valvenda as app_vl_preco_anterior, pp.preco_previsto,"
    " p.nompro, pp.codpro, pp.app_vl_tabela_preco, pp.app_vl_tabela_preco_anterior,"
    " pp.app_vl_preco_venda_c, pp.app_vl_preco_venda_anterior_c, pp.controle,"
    " pp.data_prevista, pp.hora_prevista, pp.tipo_previsao, pp.situ, pp.turno"
    " from (select * from preco_programado where " +
    std::string(kTrocaNovaDoSite.condicao) +
    ") pp inner join produtos p on p.codpro = pp.codpro"
    " where pp.data_prevista is not null and pp.hora_prevista is not null"
    " and pp.tipo_previsao is not null and pp.situ is not null"
    " and (pp.turno is null or pp.turno <> '')";

json::Value cabecalho(const Linha& linha, double evento) {
    model::TAlteraPreco h;
    h.alp_fl_tipo_produto = kTipoProduto;
    h.alp_fl_realizado = linha.texto("situ");
    const std::string tipo = linha.texto("tipo_previsao");
    h.alp_fl_tipo_alteracao = tipo == kTipoLocalPrevisto ? std::string(kTipoNuvemPrevisto) : tipo;
    h.alp_dt_alteracao = linha.dataHora("data_prevista");
    h.alp_tm_alteracao = linha.r().getTime(linha.row(), "hora_prevista");
    h.alp_ts_evento = TDateTime(evento);
    if (const auto turno = TurnoParaNuvem(linha.texto("turno"))) h.alp_cd_turno = *turno;
    return h.AsJsonObject(false, false);
}

json::Value produto(const Linha& linha) {
    model::TAlteraPrecoProduto p;
    p.app_cd_produto = linha.inteiro("app_cd_produto");
    p.app_vl_preco_anterior = linha.numero("app_vl_preco_anterior");
    p.app_vl_preco = linha.numero("preco_previsto");
    p.app_vl_tabela_preco = linha.numero("app_vl_tabela_preco");
    p.app_vl_tabela_preco_anterior = linha.numero("app_vl_tabela_preco_anterior");
    p.app_vl_preco_venda_c = linha.numero("app_vl_preco_venda_c");
    p.app_vl_preco_venda_anterior_c = linha.numero("app_vl_preco_venda_anterior_c");
    return p.AsJsonObject(false, false);
}

// What a row carries: its group's header, then its product.
json::Value partes(const Linha& linha, double evento) {
    json::Value a = json::Value::array();
    a.push(cabecalho(linha, evento));
    a.push(produto(linha));
    return a;
}

// The row's group as one text: its columns' values, a null told apart from every text.
std::string grupoDe(const Linha& linha) {
    std::string grupo;
    for (const std::string_view coluna : kColunasDoGrupo) {
        grupo += linha.nulo(coluna) ? std::string("\x01") : linha.texto(coluna);
        grupo += '\0';
    }
    return grupo;
}

// The group's rows take the identifier of the change the cloud made of them; a row changed on
// its way keeps it all the same: the cloud holds the row from then on.
void enviaGrupo(const Envio& envio, EnvioEmCurso& envios, const std::vector<std::size_t>& grupo,
                double evento) {
    // The rows that go, and what each of them carries.
    std::vector<std::size_t> levadas;
    std::vector<Pacote> lidas;
    json::Value pacote = json::Value::array();
    for (const std::size_t i : grupo) {
        std::optional<Pacote> parte = envios.pacote(i);
        if (!parte) continue;
        const json::Value valores = partes(envios.linha(i), evento);
        if (levadas.empty()) pacote.push(valores.at(0));
        pacote.push(valores.at(1));
        levadas.push_back(i);
        lidas.push_back(std::move(*parte));
    }
    if (levadas.empty()) return;
    const RespostaEnvio resposta = envios.envia(pacote);
    if (resposta.recusa) {
        for (const std::size_t i : levadas) envios.recusada(i, *resposta.recusa);
        return;
    }
    if (!resposta.aceito) return;
    const std::int64_t id = envio.identificador(resposta, envios.linha(levadas.front()));
    if (id <= 0) return;
    std::vector<Enviada> aceitas;
    for (std::size_t k = 0; k < levadas.size(); ++k) aceitas.push_back({levadas[k], &lidas[k], id});
    envios.marca(aceitas);
}

}  // namespace

Step EnviarTrocaDePrecos(service::Tdmp& dmp, RelogioPreco agora) {
    return [&dmp, agora = std::move(agora)] {
        dmp.logRetorno("Enviar Troca De Precos");
        // One time for the whole pass: a packet built again for its mark must be the same.
        const double evento = agora();
        const Envio envio{
            .tabela = "preco_programado",
            .chave = {{"controle"}},
            .selecao = kSqlPendentes,
            .ordem = "controle",
            .rotina = kRotina,
            .funcao = kFuncao,
            .pacote = [evento](const Linha& linha) -> Pacote { return partes(linha, evento); },
            .marca = {.conjunto = "idt = $1", .identifica = "idt = $1"},
            // The reply is the one change the cloud made of the group.
            .identificador =
                [&dmp](const RespostaEnvio& resposta, const Linha&) {
                    const model::TAlteraPreco lida{std::string_view(resposta.retorno.texto)};
                    if (lida.alp_cd_altera_preco > 0) return std::int64_t{lida.alp_cd_altera_preco};
                    dmp.logRetorno(
                        "Troca de preço sem identificador na resposta da nuvem; fica para o "
                        "próximo envio.");
                    return std::int64_t{0};
                }};
        EnvioEmCurso envios(dmp, envio);
        // The groups in the order their first row was recorded, so that runs repeat.
        std::vector<std::vector<std::size_t>> grupos;
        std::unordered_map<std::string, std::size_t> porGrupo;
        for (std::size_t i = 0; i < envios.linhas(); ++i) {
            const auto [g, novo] = porGrupo.try_emplace(grupoDe(envios.linha(i)), grupos.size());
            if (novo) grupos.emplace_back();
            grupos[g->second].push_back(i);
        }
        for (const auto& grupo : grupos) enviaGrupo(envio, envios, grupo, evento);
    };
}

}  // namespace talvery::sync
