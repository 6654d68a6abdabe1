// The confirmation, download and removal of the cloud's scheduled price changes.
#include "sync/prices/inlcuir_altera_preco.hpp"

#include <cstddef>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "json/json.hpp"
#include "model/prices/preco_programado_dao.hpp"
#include "service/integration/depara.hpp"
#include "service/process_end.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/do_site.hpp"
#include "sync/common/envio.hpp"
#include "sync/prices/do_site.hpp"
#include "sync/prices/turno_programado.hpp"

namespace talvery::sync {

namespace {

using model::TPrecoProgramado;
using model::TPrecoProgramadoDao;
using persistence::GenericDaoEngine;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncaoConfirma = "ATUALIZA_ALTERA_PRECO";
constexpr std::string_view kMembroAlteracao = "ALTERACAO";
constexpr std::string_view kProduto = "PRODUTO";
constexpr std::string_view kSim = "S";
constexpr std::string_view kNao = "N";

// The rows of the changes carried out here and not yet confirmed; the packet names each change
// once.
const std::string kSqlAConfirmar = "select controle, idt from preco_programado where " +
                                   std::string(kTrocaRealizadaDoSite.condicao);
const std::string kSqlPendentes =
    "select distinct idt from preco_programado where situ = 'N' and idt > 0 order by idt";
// A change carried out here under the same identifier keeps its rows until it is confirmed.
const std::string kSqlExcluiAlteracao =
    "delete from preco_programado where idt = $1 and " + Condicao(Nao(kTrocaDoSite));
const std::string kSqlHaPendenteSemConfirmar =
    "select exists (select 1 from preco_programado where situ = 'N' and idt > 0"
    " and vintoraweb = 'N') as ha";
const std::string kSqlSemProduto =
    "SELECT * FROM TPrecoProgramado  WHERE idt = $1 and codpro is null";
// A change carried out here whose confirmation did not go up stays for the next one.
const std::string kSqlExcluiSemConfirmar =
    "delete from preco_programado where idt > 0 and vintoraweb = 'N' and " +
    Condicao(Nao(kTrocaDoSite));

// The cloud's kind of schedule as the site writes it; empty for a kind the site has no code for.
std::string tipoLocal(std::string_view nuvem) {
    if (nuvem == "P") return "A";
    if (nuvem == "T" || nuvem == "U") return std::string(nuvem);
    return {};
}

// One packet names every change; each row it carried is marked only as it was read, so a row
// the till takes back (no longer carried out) on the packet's way is not confirmed.
void confirmaRealizadas(service::Tdmp& dmp) {
    const Envio envio{
        .tabela = "preco_programado",
        .chave = {{"controle"}},
        .selecao = kSqlAConfirmar,
        .ordem = "idt, controle",
        .rotina = kRotina,
        .funcao = kFuncaoConfirma,
        .pacote =
            [](const Linha& linha) { return Pacote(json::Value::string(linha.texto("idt"))); },
        .marca = {"vintoraweb = 'S'"}};
    EnvioEmCurso envios(dmp, envio);
    // The rows that go, and what each of them carries.
    std::vector<std::size_t> levadas;
    std::vector<Pacote> partes;
    std::string ids;
    for (std::size_t i = 0; i < envios.linhas(); ++i) {
        std::optional<Pacote> parte = envios.pacote(i);
        if (!parte) continue;
        const std::string idt = envios.linha(i).texto("idt");
        if (levadas.empty() || envios.linha(levadas.back()).texto("idt") != idt) {
            if (!ids.empty()) ids += ',';
            ids += idt;
        }
        levadas.push_back(i);
        partes.push_back(std::move(*parte));
    }
    if (levadas.empty()) return;
    json::Value pacote = json::Value::object();
    pacote.add(std::string(kMembroAlteracao), json::Value::string(ids));
    const RespostaEnvio resposta = envios.envia(pacote);
    if (resposta.recusa) {
        for (const std::size_t i : levadas) envios.recusada(i, *resposta.recusa);
        return;
    }
    if (!resposta.aceito) return;
    std::vector<Enviada> aceitas;
    for (std::size_t k = 0; k < levadas.size(); ++k) aceitas.push_back({levadas[k], &partes[k], 0});
    envios.marca(aceitas);
}

void gravaAlteracao(service::Tdmp& dmp, const cloud::TJsonClientDataSet& jcds) {
    const auto campo = [&jcds](std::string_view nome) -> const dataset::Field& {
        return jcds.FieldByName(nome);
    };
    const std::int32_t alteracao = campo("alp_cd_altera_preco").AsInteger();
    const std::string codpro =
        service::TwsTalvery::PesquisaReferencia(dmp, kProduto, campo("app_cd_produto").AsInteger());
    auto linha = TPrecoProgramadoDao::ReadIDT_Produto(alteracao, codpro);
    // A product the site lacks leaves the code empty, which the insert writes as null: that row
    // is found again there, rather than stored once more on every download.
    if (codpro.empty() && linha->idt < 1) {
        linha = TPrecoProgramadoDao::ReadObject(kSqlSemProduto, {alteracao});
    }
    // A change carried out here is the site's until its confirmation went up: the cloud's
    // older version of it is not written over it.
    if (linha->idt > 0 && LinhaDoSite<TPrecoProgramado>(linha->controle)) {
        LogDoSite(dmp, "preco_programado", std::to_string(linha->controle));
        return;
    }
    TPrecoProgramado& p = *linha;
    p.data_prevista = TDateTime(campo("alp_dt_alteracao").AsDateTime());
    p.hora_prevista = TTime(campo("alp_tm_alteracao").AsDateTime());
    p.codpro = codpro;
    p.tipo_produto = campo("alp_fl_tipo_produto").AsString();
    p.preco_previsto = campo("app_vl_preco").AsFloat();
    p.app_vl_tabela_preco = campo("app_vl_tabela_preco").AsFloat();
    p.app_vl_tabela_preco_anterior = campo("app_vl_tabela_preco_anterior").AsFloat();
    p.app_vl_preco_venda_c = campo("app_vl_preco_venda_c").AsFloat();
    p.app_vl_preco_venda_anterior_c = campo("app_vl_preco_venda_anterior_c").AsFloat();
    // An unknown kind keeps what the row holds (nothing, on a new row).
    const std::string tipo = tipoLocal(campo("alp_fl_tipo_alteracao").AsString());
    if (!tipo.empty()) p.tipo_previsao = tipo;
    const std::int32_t turno = campo("alp_cd_turno").AsInteger();
    if (turno != 0) p.turno = TurnoDaNuvem(turno);
    p.alp_fl_confirmacao_pdv = campo("alp_bl_confirmacao_pdv").AsBoolean() ? kSim : kNao;
    if (p.idt < 1) {
        p.idt = alteracao;
        p.vintoraweb = kNao;
        p.situ = kNao;
        p.autorizada = kNao;
        TPrecoProgramadoDao::incluir(p, false);
    } else {
        TPrecoProgramadoDao::alterar(p, false);
    }
}

// The pending changes the cloud no longer lists, by the identifiers it listed.
void removeRetiradas(const std::set<std::int32_t>& listadas) {
    if (!listadas.empty()) {
        const persistence::Query q = GenericDaoEngine::executaSql(kSqlPendentes, {});
        for (int row = 0; row < q.recordCount(); ++row) {
            const std::int32_t idt = q.result().getInt32(row, 0);
            if (!listadas.contains(idt))
                GenericDaoEngine::executaUpdateInsert(kSqlExcluiAlteracao, {idt});
        }
        return;
    }
    const persistence::Query ha = GenericDaoEngine::executaSql(kSqlHaPendenteSemConfirmar, {});
    if (ha.asBoolean("ha")) GenericDaoEngine::executaUpdateInsert(kSqlExcluiSemConfirmar, {});
}

void baixaAlteracoes(service::Tdmp& dmp, cloud::TJsonClientDataSet& jcds) {
    const std::optional<std::string> aceito = jcds.AbrirComSucesso(false);
    dmp.logRetorno("AlteraPreco: " + aceito.value_or(std::string()));
    std::set<std::int32_t> listadas;
    for (jcds.First(); !jcds.Eof(); jcds.Next()) {
        const std::int32_t id = jcds.FieldByName("alp_cd_altera_preco").AsInteger();
        // Each change in its own transaction: one the site refuses is left out alone.
        BaixaEmTransacao(dmp, {"preco_programado", std::to_string(id)},
                         [&] { gravaAlteracao(dmp, jcds); });
        listadas.insert(id);
    }
    // A refused or failed download is no empty list: it must not remove the schedule.
    if (aceito) removeRetiradas(listadas);
}

}  // namespace

Step InlcuirAlteraPreco(service::Tdmp& dmp, cloud::TJsonClientDataSet& jcdsAlteraPreco) {
    return [&dmp, &jcds = jcdsAlteraPreco] {
        dmp.logRetorno("InlcuirAlteraPreco");
        // Logged however the phases end, the end of the process included.
        struct AoFim {
            service::Tdmp& dmp;
            ~AoFim() {
                try {
                    dmp.logRetorno("Fim Altera Preco");
                } catch (...) {
                }
            }
        } aoFim{dmp};
        try {
            confirmaRealizadas(dmp);
            baixaAlteracoes(dmp, jcds);
        } catch (const std::exception& e) {
            dmp.logErroRetorno(e.what());
        }
    };
}

}  // namespace talvery::sync
