// The terminal download and its three child operations.
#include "sync/company/pdv_consultar_item.hpp"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/error.hpp"
#include "core/text.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "json/json.hpp"
#include "model/company/pdv_configuracao_dao.hpp"
#include "model/company/pdv_dao.hpp"
#include "model/company/tela_espelho_descanso_dao.hpp"
#include "model/company/tela_espelho_imagem_dao.hpp"
#include "model/company/tela_espelho_produto_dao.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/lista_membro.hpp"
#include "sync/common/pendente.hpp"
#include "sync/common/referencias.hpp"
#include "sync/common/tabela.hpp"
#include "sync/company/do_site.hpp"

namespace talvery::sync {

namespace {

using model::TPdv;
using model::TPdvConfiguracao;
using model::TPdvConfiguracaoDao;
using model::TPdvDao;

constexpr std::string_view kRotinaPdv = "PDV";
constexpr std::string_view kFuncaoConsultarItem = "CONSULTAR_ITEM";
constexpr std::string_view kMembroId = "PDV_CD_PDV";
constexpr std::string_view kTabelaPdv = "PDV";
constexpr std::string_view kMembroSat = "SAT_EQUIPAMENTO";
constexpr std::string_view kMembroSatReferencia = "SAE_CD_REFERENCIA";
constexpr std::string_view kMembroConfiguracao = "CONFIGURACAO";
constexpr std::string_view kMembroTurnos = "TURNOS_HORAS";
constexpr std::string_view kTabelaTurnos = "FECHAMENTO_TURNO_PDV";
constexpr std::string_view kTipoPista = "P";
constexpr std::string_view kSim = "S";
constexpr std::string_view kNao = "N";

// The mirror-screen rows come again with the terminal's download. Its forecourt configuration
// keys, the pumps it serves and the fuelings still open on it are its current state: a new
// code takes them along. A closed fueling keeps the code it was recorded with.
constexpr Referencia kTelas[] = {{"tela_espelho_descanso", "pdv_ds_referencia"},
                                 {"tela_espelho_imagem", "pdv_ds_referencia"},
                                 {"tela_espelho_produto", "pdv_ds_referencia"}};
constexpr Referencias kReferencias{.tabela = "pdv", .coluna = "codpdv", .dependentes = kTelas};
constexpr Referencia kEstado[] = {{"configpista", "codpdv"},
                                  {"bombas", "codpdv"},
                                  {"abastecimentos", "codpdv", kAbastecimentoAberto}};
constexpr Referencias kCodigo{.tabela = "pdv",
                              .coluna = "codpdv",
                              .dependentes = kTelas,
                              .proprias = kEstado,
                              .chave = "idt",
                              .md5 = "pdv_ds_md5",
                              .codigoUnico = true};
constexpr Aponta kProdutoTela{"tela_espelho_produto", "tep_cd_produto", "produtos", "idt"};
// The terminal's keys the site created or changed and the cloud has not taken yet, each with
// whether the site created it.
constexpr std::string_view kChavesAntes =
    "select chave_configuracao, coalesce((";
constexpr std::string_view kChavesMeio =
    "), false) as nova from configpista where codpdv = $1 and coalesce((";
constexpr std::string_view kChavesDepois = "), false)";
constexpr std::string_view kSqlChavesDoSite =
    Junta<kChavesAntes, kConfiguracaoNovaDoSite.condicao, kChavesMeio, kConfiguracaoDoSite.condicao,
          kChavesDepois>::texto;
// The site's unnumbered copies of keys the cloud sends, which the cloud's take over.
constexpr std::string_view kTomadasAntes =
    "delete from configpista where codpdv = $1 and chave_configuracao = any($2) and ";
constexpr std::string_view kSqlChavesTomadas =
    Junta<kTomadasAntes, kConfiguracaoNovaDoSite.condicao>::texto;

constexpr std::string_view kInsereTurno =
    "INSERT INTO FECHAMENTO_TURNO_PDV (FTP_CD_FECHAMENTO_TURNO_PDV, FTP_CD_TURNO, FTP_CD_PDV, "
    "FTP_TM_FECHAMENTO) VALUES ($1, $2, $3, $4)";

// The SAT device's local code of a reply whose "SAT_EQUIPAMENTO" is a non-empty object; none
// otherwise. A device without a numeric code is an error of the reply.
std::optional<std::int32_t> satDaResposta(const std::string& retorno) {
    const std::optional<json::Value> resposta = json::tryParse(retorno);
    if (!resposta || !resposta->isObject()) return std::nullopt;
    const json::Value* sat = resposta->find(kMembroSat);
    if (!sat || !sat->isObject() || sat->members().empty()) return std::nullopt;
    const json::Value* referencia = sat->find(kMembroSatReferencia);
    std::optional<std::int32_t> codigo;
    if (referencia && (referencia->isNumber() || referencia->isString())) {
        codigo = text::tryParseInt32(text::trim(referencia->raw()));
    }
    if (!codigo) {
        throw Error("SAT_EQUIPAMENTO sem SAE_CD_REFERENCIA numérico: " + json::write(*sat));
    }
    return codigo;
}

// Steps 4 to 8 of the download: what the site holds that the reply does not decide. A code
// the cloud changed takes the mirror-screen rows of the old one away first; the download
// writes them again under the new code.
// A reply without a code keeps the code the site holds: the tills find their terminal by it,
// and its configuration keys, pumps and open fuelings name it; stored as none, they would
// name no terminal, and a later code from the cloud would not find them to move.
void prepararPdv(service::Tdmp& dmp, TPdv& pdv, const std::string& retorno) {
    const auto armazenado = TPdvDao::Read(pdv.pdv_cd_pdv);
    if (text::trim(pdv.pdv_ds_referencia).empty() && !armazenado->pdv_ds_referencia.empty()) {
        pdv.pdv_ds_referencia = armazenado->pdv_ds_referencia;
        dmp.logRetorno("Registro sem código na resposta da nuvem; mantido o código do site: '" +
                       pdv.pdv_ds_referencia +
                       "'. Tabela: pdv chave: " + std::to_string(pdv.pdv_cd_pdv));
    }
    TrocaCodigo(dmp, kCodigo, pdv.pdv_cd_pdv, armazenado->pdv_ds_referencia, pdv.pdv_ds_referencia);
    const std::int32_t satLocal = armazenado->pdv_cd_sat_equipamento;
    if (const auto sat = satDaResposta(retorno)) pdv.pdv_cd_sat_equipamento = *sat;
    // Only the site sets the flag: the upload of the SAT link clears it.
    pdv.pdv_bl_alterado = armazenado->pdv_bl_alterado;
    if (pdv.pdv_cd_sat_equipamento == 0 && satLocal > 0) {
        pdv.pdv_cd_sat_equipamento = satLocal;
        pdv.pdv_bl_alterado = true;
    }
    // The cloud's device would go back up as the site's own once the flag is sent.
    MantemPendente(kPdvDoSite, pdv.pdv_cd_pdv, pdv, &TPdv::pdv_cd_sat_equipamento);
    pdv.pdv_fl_pista = std::string(pdv.pdv_fl_tipo == kTipoPista ? kSim : kNao);
    pdv.pdv_fl_fechamento_turno_pdv = std::string(pdv.pdv_bl_fechamento_turno_pdv ? kSim : kNao);
}

persistence::SqlParam inteiroOuNulo(const dataset::Field& campo) {
    if (campo.IsNull()) return {};
    return campo.AsInteger();
}

// A new terminal the cloud sent without a code is stored with none: its mirror-screen rows name
// no terminal, so they are left out and noted (the table refuses them by its foreign key).
template <class T, class Dao>
void substituirTela(const std::string& retorno, std::string_view membro,
                    const std::string& referencia, Ausentes& ausentes,
                    const std::function<bool(const T&)>& manter = {}) {
    SubstituiListaPorId<T, Dao>(
        retorno, membro, [&] { Dao::excluirListaPorPdv(referencia); },
        [&](T& e) { e.pdv_ds_referencia = referencia; },
        [&](const T& e) {
            if (referencia.empty()) {
                ausentes.anota(T::staticClass().tableName(), "pdv_ds_referencia", referencia);
                return false;
            }
            return !manter || manter(e);
        });
}

}  // namespace

const Referencias& ReferenciasDoCodigoDoPdv() { return kCodigo; }

void pdv_configuracao_atualizar(const std::string& pacote, const std::string& terminal) {
    const auto lista = ListaDoMembro<TPdvConfiguracao>(pacote, kMembroConfiguracao);
    if (lista.empty()) return;
    // Stored without a code, a key would name no terminal and be inserted again by each download.
    for (const auto& c : lista) {
        if (text::trim(c->pdv_ds_referencia).empty()) c->pdv_ds_referencia = terminal;
    }
    const auto armazenadas = TPdvConfiguracaoDao::readList(
        "select * from TPdvConfiguracao where TPdvConfiguracao.pdv_ds_referencia = $1",
        {lista.front()->pdv_ds_referencia});
    std::unordered_map<std::string, const TPdvConfiguracao*> porChave;
    for (const auto& c : armazenadas) porChave.emplace(c->pdc_ds_chave, c.get());
    std::unordered_set<std::string> alteradas;
    std::unordered_set<std::string> novas;
    for (persistence::Query q = persistence::GenericDaoEngine::executaSql(
             kSqlChavesDoSite, {lista.front()->pdv_ds_referencia});
         !q.eof(); q.next()) {
        (q.result().getBool(q.row(), 1) ? novas : alteradas)
            .insert(q.result().getText(q.row(), 0));
    }
    // A key the site created and the cloud now sends with its identifier is the cloud's: its
    // copy takes the site's row over. Any other key the site created goes up as a new key.
    std::vector<std::string> tomadas;
    for (const auto& c : lista) {
        if (novas.contains(c->pdc_ds_chave)) tomadas.push_back(c->pdc_ds_chave);
    }
    if (!tomadas.empty()) {
        persistence::GenericDaoEngine::executaUpdateInsert(
            kSqlChavesTomadas,
            {lista.front()->pdv_ds_referencia, persistence::SqlParam::array(tomadas)});
    }
    for (const auto& c : lista) {
        const auto achada = porChave.find(c->pdc_ds_chave);
        if (achada == porChave.end() || novas.contains(c->pdc_ds_chave)) {
            TPdvConfiguracaoDao::incluir(*c, false);
        } else if (alteradas.contains(c->pdc_ds_chave)) {
            // The site's change goes up with the next change upload.
            continue;
        } else if (achada->second->pdc_ds_valor != c->pdc_ds_valor ||
                   achada->second->pdc_ds_valor_padrao != c->pdc_ds_valor_padrao) {
            TPdvConfiguracaoDao::alterar(*c, false);
        }
    }
}

void pdv_consulta_fechamento_turno(service::Tdmp& dmp, cloud::TJsonClientDataSet& turnos,
                                   const std::string& pacote,
                                   std::string_view habilitaFuncaoFechamento) {
    turnos.CreateDataSet();
    if (!turnos.Active()) turnos.dataset::ClientDataSet::Open();
    turnos.EmptyDataSet();
    turnos.LoadFromJSONByTag(pacote, kMembroTurnos, true);
    LimpaTabela(dmp, kTabelaTurnos);
    if (habilitaFuncaoFechamento == kNao) return;
    for (turnos.First(); !turnos.Eof(); turnos.Next()) {
        const dataset::Field& hora = turnos.FieldByName("ftp_tm_fechamento");
        dmp.logRetorno("Horário Fechamento Turno PDV:" + hora.AsString());
        persistence::GenericDaoEngine::executaUpdateInsert(
            kInsereTurno, {inteiroOuNulo(turnos.FieldByName("ftp_cd_fechamento_turno_pdv")),
                           inteiroOuNulo(turnos.FieldByName("ftp_cd_turno")),
                           inteiroOuNulo(turnos.FieldByName("ftp_cd_pdv")),
                           hora.IsNull() ? persistence::SqlParam()
                                         : persistence::SqlParam(TDateTime(hora.AsDateTime()))});
    }
}

void tela_espelho_atualizar(const std::string& pReferencia, const std::string& pPacote,
                            Ausentes& ausentes) {
    substituirTela<model::TTelaEspelhoImagem, model::TTelaEspelhoImagemDao>(pPacote, "IMAGENS",
                                                                            pReferencia, ausentes);
    substituirTela<model::TTelaEspelhoProduto, model::TTelaEspelhoProdutoDao>(
        pPacote, "PRODUTOS", pReferencia, ausentes, [&](const model::TTelaEspelhoProduto& p) {
            return ausentes.presente(kProdutoTela, p.tep_cd_produto);
        });
    substituirTela<model::TTelaEspelhoDescanso, model::TTelaEspelhoDescansoDao>(
        pPacote, "IMAGEM_DESCANSO", pReferencia, ausentes);
}

DownloadStep pdv_consultar_item(service::Tdmp& dmp, cloud::TJsonClientDataSet& turnos) {
    return [&dmp, &turnos](int ppdv_cd_pdv, Tmd5 Tipo) {
        Baixa<TPdv> baixa;
        baixa.tabela = kTabelaPdv;
        baixa.chave = &TPdv::pdv_cd_pdv;
        baixa.buscar = [&dmp](int id) {
            return BuscaPorIdLido(dmp, kRotinaPdv, kFuncaoConsultarItem, kMembroId, id);
        };
        baixa.preparar = [&dmp](TPdv& pdv, const RetornoNuvem& retorno, Tmd5) {
            prepararPdv(dmp, pdv, retorno.texto);
        };
        baixa.assumir = [&dmp](const TPdv& pdv) {
            return AssumeMantida(dmp, kCodigo, pdv.pdv_cd_pdv, pdv.pdv_ds_referencia);
        };
        baixa.liberar = [&dmp](const TPdv& pdv) {
            return LiberaExclusao(dmp, kReferencias, pdv.pdv_ds_referencia);
        };
        baixa.filhos = [&dmp, &turnos](const TPdv& pdv, const RetornoNuvem& retorno) {
            pdv_configuracao_atualizar(retorno.texto, pdv.pdv_ds_referencia);
            pdv_consulta_fechamento_turno(dmp, turnos, retorno.texto,
                                          pdv.pdv_fl_fechamento_turno_pdv);
            Ausentes ausentes(dmp, "pdv", std::to_string(pdv.pdv_cd_pdv));
            tela_espelho_atualizar(pdv.pdv_ds_referencia, retorno.texto, ausentes);
            ausentes.registra();
        };
        return BaixaRegistro<TPdv, TPdvDao>(dmp, ppdv_cd_pdv, Tipo, baixa);
    };
}

}  // namespace talvery::sync
