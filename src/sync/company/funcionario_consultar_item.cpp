// The employee download: the record, the role's discount and groups, the terminal links, and
// the fingerprint and payment-term lists.
#include "sync/company/funcionario_consultar_item.hpp"

#include <optional>
#include <string_view>
#include <unordered_set>

#include "core/error.hpp"
#include "core/text.hpp"
#include "framework/cloud/envelope.hpp"
#include "framework/persistence/query.hpp"
#include "json/json.hpp"
#include "model/company/funcionario_cargo.hpp"
#include "model/company/funcionario_cargo_grupo_dao.hpp"
#include "model/company/funcionario_dao.hpp"
#include "model/company/funcionario_prazo_dao.hpp"
#include "model/company/funcionario_vinculo_pdv_dao.hpp"
#include "model/customers/biometria_dao.hpp"
#include "platform/http/request.hpp"
#include "service/integration/envio_pacote.hpp"
#include "service/utils/utils.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/pendente.hpp"
#include "sync/company/do_site.hpp"

namespace talvery::sync {

namespace {

using model::TFuncionario;
using model::TFuncionarioCargoGrupo;
using model::TFuncionarioCargoGrupoDao;
using model::TFuncionarioVinculoPdv;
using model::TFuncionarioVinculoPdvDao;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncaoConsultar = "CONSULTAR_ITEM_PDV";
constexpr std::string_view kMembroId = "FUN_CD_FUNCIONARIO";
constexpr std::string_view kTabela = "FUNCIONARIOS";

constexpr std::string_view kRotinaCargo = "FUNCIONARIO_CARGO";
constexpr std::string_view kFuncaoCargo = "CONSULTAR_ITEM";
constexpr std::string_view kMembroCargo = "FUC_CD_FUNCIONARIO_CARGO";

constexpr std::string_view kRecursoGrupos = "FUNCIONARIO_CARGO/GRUPOS_VINCULADOS";
constexpr std::string_view kParametroGrupos = "cdFuncao";
constexpr std::string_view kGrupo = "FCG_CD_FUNCIONARIO_CARGO_GRUPO";
constexpr std::string_view kGrupoProduto = "FCG_CD_PRODUTO_GRUPO";

constexpr std::string_view kRecursoVinculos = "FUNCIONARIO_VINCULO_PDV/VINCULO_PDV";
constexpr std::string_view kParametroVinculos = "funcionario";
constexpr std::string_view kVinculo = "FPV_CD_FUNCIONARIO_PDV";
constexpr std::string_view kVinculoFuncionario = "FPV_CD_FUNCIONARIO";
constexpr std::string_view kVinculoPdv = "FPV_CD_PDV";

constexpr std::string_view kMembroBiometria = "BIOMETRIA";
constexpr std::string_view kMembroPrazo = "PRAZO";

constexpr std::string_view kSim = "S";
constexpr std::string_view kNao = "N";

std::string flag(bool valor) { return std::string(valor ? kSim : kNao); }

// A member the rows must carry: an integer, as a JSON number or a decimal text. Anything else
// (missing, null, "12) or (1=1") fails the employee before any statement holds it.
std::int32_t inteiroObrigatorio(const json::Value& linha, std::string_view membro) {
    const json::Value* v = linha.isObject() ? linha.find(membro) : nullptr;
    std::optional<std::int32_t> valor;
    if (v != nullptr && (v->isNumber() || v->isString())) valor = text::tryParseInt32(v->raw());
    if (!valor) {
        throw Error("Valor inteiro ausente ou inválido em " + std::string(membro) + ": " +
                    json::write(linha));
    }
    return *valor;
}

// A REST GET with one query parameter, its column-and-row reply as an array of objects. None
// when the call did not succeed: a status outside 2xx, or a body that is not the cloud's JSON
// object or carries a failure code (an error page or a refusal is never an empty list).
std::optional<json::Value> buscaLinhas(service::Tdmp& dmp, std::string_view recurso,
                                       std::string_view parametro, const std::string& valor) {
    std::optional<std::string> conteudo;
    service::TwsTalvery::EnviarPacote(
        dmp,
        [&](http::Request& req) {
            req.method = http::Method::Get;
            req.resource = std::string(recurso);
            req.addParam(http::ParamKind::QueryOrForm, std::string(parametro), valor);
        },
        [&](const http::Response& resp) {
            if (cloud::isSuccessStatus(resp.status)) conteudo = resp.content;
        });
    if (!conteudo || !cloud::RetornoSucesso(*conteudo)) {
        dmp.logRetorno("Sem resposta válida de " + std::string(recurso) + " " +
                       std::string(parametro) + "=" + valor +
                       "; os registros locais ficam como"
                       " estão");
        return std::nullopt;
    }
    return json::parse(utils::JsonColunasParaObjetos(*conteudo));
}

// The role's groups as the cloud lists them: new ones inserted, stored ones never updated, the
// role's unlisted ones deleted.
void atualizaGrupos(service::Tdmp& dmp, const std::string& cargo) {
    const auto grupos = buscaLinhas(dmp, kRecursoGrupos, kParametroGrupos, cargo);
    if (!grupos) return;
    std::unordered_set<std::int32_t> listados;
    for (const json::Value& g : grupos->items()) {
        const std::int32_t id = inteiroObrigatorio(g, kGrupo);
        listados.insert(id);
        if (TFuncionarioCargoGrupoDao::ConsultarFuncionarioCargoGrupo(id)) continue;
        TFuncionarioCargoGrupo novo;
        novo.fcg_cd_funcionario_cargo_grupo = id;
        novo.fcg_cd_produto_grupo = inteiroObrigatorio(g, kGrupoProduto);
        novo.fcg_cd_funcionario_cargo = cargo;
        TFuncionarioCargoGrupoDao::incluir(novo, false);
    }
    for (const auto& g : TFuncionarioCargoGrupoDao::ListarIdsFuncionarioCargo(cargo)) {
        if (!listados.contains(g->fcg_cd_funcionario_cargo_grupo)) {
            TFuncionarioCargoGrupoDao::excluir(*g);
        }
    }
}

// A role code that is no number counts as no role.
void atualizaCargo(service::Tdmp& dmp, TFuncionario& funcionario) {
    const std::int32_t cargo =
        text::tryParseInt32(text::trim(funcionario.fun_cd_cargo)).value_or(0);
    if (cargo <= 0) return;
    const std::string retorno = BuscaPorId(dmp, kRotinaCargo, kFuncaoCargo, kMembroCargo, cargo);
    const model::TFuncionarioCargo funcao{std::string_view(retorno)};
    funcionario.fun_vl_desconto_cargo = funcao.fuc_vl_pr_desconto;
    atualizaGrupos(dmp, funcionario.fun_cd_cargo);
}

// The employee keeps the links to the terminals the reply lists and loses the others; every
// terminal is read as an integer first, so only numbers we wrote reach the statement.
void RemoveVinculosPdv(const json::Value& vinculos, const std::string& funcionario) {
    std::string pdvs;
    for (const json::Value& v : vinculos.items()) {
        if (!pdvs.empty()) pdvs += ',';
        pdvs += std::to_string(inteiroObrigatorio(v, kVinculoPdv));
    }
    TFuncionarioVinculoPdvDao::ExcluirNaoVinculados(pdvs, funcionario);
}

// The listed links not stored under their identifier; stored ones are never updated.
void IncluiFuncionarioVinculoPdv(const json::Value& vinculos) {
    for (const json::Value& v : vinculos.items()) {
        const std::int32_t id = inteiroObrigatorio(v, kVinculo);
        if (TFuncionarioVinculoPdvDao::ExisteFuncionarioVinculo(std::to_string(id))) continue;
        TFuncionarioVinculoPdv novo;
        novo.fpv_cd_funcionario_pdv = id;
        novo.fpv_cd_funcionario = inteiroObrigatorio(v, kVinculoFuncionario);
        novo.fpv_cd_pdv = inteiroObrigatorio(v, kVinculoPdv);
        TFuncionarioVinculoPdvDao::incluir(novo, false);
    }
}

// Without an answer there is no list: the stored links stay rather than being cleared.
void atualizaVinculos(service::Tdmp& dmp, int id) {
    const std::string funcionario = std::to_string(id);
    const auto vinculos = buscaLinhas(dmp, kRecursoVinculos, kParametroVinculos, funcionario);
    if (!vinculos) return;
    RemoveVinculosPdv(*vinculos, funcionario);
    IncluiFuncionarioVinculoPdv(*vinculos);
}

// What the tills read, derived from the cloud's own members.
void derivaValores(TFuncionario& f) {
    if (f.fun_fl_usa_pdv == kNao) f.setFunFlAtivo(std::string(kNao));
    if (f.fup_bl_permissao_perfil) f.fup_ds_permissao_acesso = f.fuc_ds_permissao_acesso;
    f.fup_vl_desconto_maximo = f.fun_vl_pr_desconto_duplicata;
    if (!f.fun_bl_limite_vale) f.fun_vl_limite_reais_disponivel = 0;
    f.fun_fl_limite_vale = flag(f.fun_bl_limite_vale);
    f.fup_fl_expira_senha = flag(f.fup_bl_expira_senha);
}

// The walk runs before the password upload in the cycle: a password a till changed and the
// upload has not sent yet stays, with its expiry, or the cloud's older one would replace it
// unsent. Taken as stored, past the setter's cut, so the upload sends what the till wrote.
// The row stays locked until the record's transaction ends, pending or not: a till's change of
// the password then waits until the record is written, rather than land between this read and
// the write and be overwritten by the cloud's value.
void manterSenhaPendente(TFuncionario& f) {
    const persistence::Query pendente = ValoresBloqueados<TFuncionario>(
        kSenhaDoSite, f.fun_cd_funcionario, "senha, fun_dt_expira_senha");
    if (pendente.eof() || !pendente.result().getBool(pendente.row(), 2)) return;
    f.fup_ds_senha = pendente.result().getText(pendente.row(), 0);
    f.fup_dt_expira_senha = pendente.result().getDate(pendente.row(), 1);
}

}  // namespace

void funcionario_biometria_atualizar(std::int32_t pFunCdFuncionario, const std::string& pacote) {
    SubstituiLista<model::TBiometria, model::TBiometriaDao>(
        pacote, kMembroBiometria,
        [&] { model::TBiometriaDao::excluirListaPorFuncionario(pFunCdFuncionario); },
        [&](model::TBiometria& b) {
            b.bio_cd_tipo = model::codigoTipoRegistro(model::TTipoRegistro::tpFuncionario);
            b.bio_cd_registro = pFunCdFuncionario;
        });
}

void funcionario_prazo_atualizar(std::int32_t pFunCdFuncionario, const std::string& pacote) {
    SubstituiLista<model::TFuncionarioPrazo, model::TFuncionarioPrazoDao>(
        pacote, kMembroPrazo,
        [&] { model::TFuncionarioPrazoDao::excluirListaPorFuncionario(pFunCdFuncionario); },
        [&](model::TFuncionarioPrazo& p) { p.fpr_cd_funcionario = pFunCdFuncionario; });
}

DownloadStep funcionario_consultar_item(service::Tdmp& dmp) {
    return [&dmp](int fun_cd_funcionario, Tmd5 Tipo) {
        Baixa<TFuncionario> baixa;
        baixa.tabela = kTabela;
        baixa.chave = &TFuncionario::fun_cd_funcionario;
        baixa.buscar = [&dmp](int id) {
            return BuscaPorIdLido(dmp, kRotina, kFuncaoConsultar, kMembroId, id);
        };
        baixa.preparar = [&dmp, fun_cd_funcionario](TFuncionario& f, const RetornoNuvem&,
                                                    Tmd5 tipo) {
            atualizaCargo(dmp, f);
            atualizaVinculos(dmp, fun_cd_funcionario);
            derivaValores(f);
            if (tipo == Tmd5::_UPDATE) manterSenhaPendente(f);
        };
        baixa.filhos = [](const TFuncionario& f, const RetornoNuvem& retorno) {
            funcionario_biometria_atualizar(f.fun_cd_funcionario, retorno.texto);
            funcionario_prazo_atualizar(f.fun_cd_funcionario, retorno.texto);
        };
        return BaixaRegistro<TFuncionario, model::TFuncionarioDao>(dmp, fun_cd_funcionario, Tipo,
                                                                   baixa);
    };
}

}  // namespace talvery::sync
