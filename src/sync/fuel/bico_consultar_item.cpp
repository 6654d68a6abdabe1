// The nozzle download: one nozzle of the change-detection walk, its local references derived
// from the cloud's identifiers, and its terminal links.
#include <optional>
#include <string>
#include <string_view>

#include "core/error.hpp"
#include "core/text.hpp"
#include "framework/persistence/query.hpp"
#include "json/json.hpp"
#include "model/company/pdv_dao.hpp"
#include "model/fuel/bico.hpp"
#include "model/fuel/pdv_bico.hpp"
#include "model/fuel/tanque_dao.hpp"
#include "model/prices/prazo_dao.hpp"
#include "model/products/produto_dao.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/pendente.hpp"
#include "sync/fuel/do_site.hpp"
#include "sync/fuel/baixas_pista.hpp"

namespace talvery::sync {

namespace {

using model::TBico;
using model::TBicoDao;
using model::TPdvBico;
using model::TPdvBicoDao;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "BICO_CONSULTAR_ITEM";
constexpr std::string_view kMembroId = "BIC_CD_BICO";
constexpr std::string_view kTabela = "BOMBAS";
constexpr std::string_view kParametroBomba = "bom_cd_bomba";
constexpr std::string_view kCampoBomba = "bom_ds_referencia";
constexpr std::string_view kSim = "S";
constexpr std::string_view kNao = "N";
// A nozzle the download inserted is the cloud's record: nothing of it is to be sent back.
constexpr std::string_view kSqlBicoEmDia =
    "update bombas set bic_fl_integracaoweb = 'S' where idt = $1";

std::string referenciaProduto(int id) { return model::TProdutoDao::Read(id)->pro_ds_referencia; }

// The terminal identifier of one element of lista_pdv: a row of the column-and-row form (an
// array whose first item is the identifier) or the bare identifier.
std::optional<int> terminalDoElemento(const json::Value& elemento) {
    const json::Value* valor = &elemento;
    if (elemento.isArray()) {
        if (elemento.empty()) return std::nullopt;
        valor = &elemento.at(0);
    }
    if (!valor->isNumber()) return std::nullopt;
    return text::tryParseInt32(valor->raw());
}

// The links of lista_pdv, read as the rows of a JSON list; none for an empty text. Anything else
// than a list of terminal identifiers fails the record, before anything is written.
std::optional<TPdvBicoDao::List> linksDaLista(const TBico& bico) {
    if (text::trim(bico.lista_pdv).empty()) return std::nullopt;
    const std::optional<json::Value> lista = json::tryParse("[" + bico.lista_pdv + "]");
    TPdvBicoDao::List links;
    if (lista) {
        for (const json::Value& elemento : lista->items()) {
            const std::optional<int> terminal = terminalDoElemento(elemento);
            if (!terminal) break;
            auto link = std::make_unique<TPdvBico>();
            link->pdb_cd_pdv = *terminal;
            links.push_back(std::move(link));
        }
    }
    if (!lista || links.size() != lista->size()) {
        throw Error("lista_pdv inválida no bico " + std::to_string(bico.bic_cd_bico) + ": " +
                    bico.lista_pdv);
    }
    return links;
}

// "7,9" with terms 7 and 9 referenced "01" and "02" gives "02;01;": each reference put in front,
// an unknown term an empty one.
std::string prazosLocais(std::string_view identificadores) {
    std::string prazos;
    if (text::trim(identificadores).empty()) return prazos;
    std::size_t inicio = 0;
    while (true) {
        const std::size_t fim = identificadores.find(',', inicio);
        const std::string_view item = text::trim(identificadores.substr(
            inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio));
        const std::optional<std::int32_t> id = text::tryParseInt32(item);
        if (!id) throw Error("prazo inválido no bico: " + std::string(identificadores));
        prazos = model::TPrazoDao::Read(*id)->pra_ds_referencia + ";" + prazos;
        if (fim == std::string_view::npos) break;
        inicio = fim + 1;
    }
    return prazos;
}

std::string referenciaBomba(cloud::TJsonClientDataSet& bombas, int bomba) {
    bombas.Params.Clear();
    bombas.Params.Add(std::string(kParametroBomba), dataset::FieldType::Integer,
                      std::int64_t{bomba});
    bombas.Open(false, http::Method::Get);
    return bombas.IsEmpty() ? std::string() : bombas.FieldByName(kCampoBomba).AsString();
}

void prepararBico(TBico& bico, cloud::TJsonClientDataSet& bombas) {
    bico.bic_ds_tanque = model::TTanqueDao::Read(bico.bic_cd_tanque)->tan_ds_referencia;
    bico.bic_ds_produto = referenciaProduto(bico.bic_cd_produto);
    if (bico.bic_cd_produto_fiscal > 0) {
        bico.bic_ds_produto_fiscal = referenciaProduto(bico.bic_cd_produto_fiscal);
    }
    if (bico.bic_cd_pdv > 0)
        bico.bic_ds_pdv = model::TPdvDao::Read(bico.bic_cd_pdv)->pdv_ds_referencia;
    // The site's programs read the flag the other way round.
    bico.bic_fl_encerrante_automacao =
        std::string(bico.bic_fl_encerrante_automacao == kSim ? kNao : kSim);
    bico.bom_ds_referencia = referenciaBomba(bombas, bico.bic_cd_bomba);
    bico.prazos = prazosLocais(bico.prazos);
}

// The walk runs before the multiplier upload in the cycle: a multiplier the site changed and has
// not sent yet stays, with its mark, or the cloud's older value would replace it unsent.
// The same holds for the code the nozzle upload sends: true when it was kept, and the row's
// flag then stays as the site set it.
bool manterPendentes(TBico& bico) {
    MantemPendente(kMultiplicadorDoSite, bico.bic_cd_bico, bico, &TBico::bic_cd_multiplicador,
                   &TBico::bic_fl_multiplicador_atualizado);
    return MantemPendente(kBicoAlteradoDoSite, bico.bic_cd_bico, bico, &TBico::bic_ds_referencia);
}

// The column's default marks a new row as changed at the site; a downloaded one is in step.
// An update leaves the stored flag alone: a change the site made still goes up.
void marcarBicoEmDia(service::Tdmp& dmp, const TBico& bico) {
    dmp.Conect.exec(std::string(kSqlBicoEmDia), persistence::boundValues({bico.bic_cd_bico}));
}

}  // namespace

DownloadStep bico_consultar_item(service::Tdmp& dmp, cloud::TJsonClientDataSet& bombas) {
    return [&dmp, &bombas](int pbic_cd_bico, Tmd5 Tipo) {
        std::optional<TPdvBicoDao::List> links;
        Baixa<TBico> baixa;
        baixa.tabela = kTabela;
        baixa.chave = &TBico::bic_cd_bico;
        baixa.buscar = [&dmp](int id) {
            return BuscaPorIdLido(dmp, kRotina, kFuncao, kMembroId, id);
        };
        bool codigoDoSite = false;
        baixa.preparar = [&bombas, &links, &codigoDoSite](TBico& bico, const RetornoNuvem&,
                                                          Tmd5) {
            links = linksDaLista(bico);
            prepararBico(bico, bombas);
            // An insert may meet a row already stored under its key: the same rule holds.
            codigoDoSite = manterPendentes(bico);
        };
        baixa.filhos = [&dmp, &links, &codigoDoSite, Tipo](const TBico& bico,
                                                            const RetornoNuvem&) {
            if (Tipo == Tmd5::_INSERT && !codigoDoSite) marcarBicoEmDia(dmp, bico);
            // An empty lista_pdv keeps the links already stored.
            if (!links) return;
            if (Tipo == Tmd5::_UPDATE) TPdvBicoDao::excluirListaPorBico(bico.bic_cd_bico);
            TPdvBicoDao::incluirListaEmBico(bico.bic_cd_bico, std::move(*links));
        };
        return BaixaRegistro<TBico, TBicoDao>(dmp, pbic_cd_bico, Tipo, baixa);
    };
}

}  // namespace talvery::sync
