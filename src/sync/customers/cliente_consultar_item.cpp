// The customer download and its eleven child replacements, each a landed data-access class's
// delete for the customer followed by its insert of the reply's member.
#include "sync/customers/cliente_consultar_item.hpp"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/error.hpp"
#include "core/text.hpp"
#include "json/json.hpp"
#include "model/customers/biometria_dao.hpp"
#include "model/customers/centro_custo_cliente_dao.hpp"
#include "model/customers/cliente_bean_dao.hpp"
#include "model/customers/cliente_centro_custo_dao.hpp"
#include "model/customers/cliente_embarcacao_dao.hpp"
#include "model/customers/cliente_motorista_dao.hpp"
#include "model/customers/cliente_prazo_dao.hpp"
#include "model/customers/cliente_produto_dao.hpp"
#include "model/customers/cliente_veiculo_dao.hpp"
#include "model/customers/cliente_veiculo_motorista_dao.hpp"
#include "model/customers/cliente_veiculo_produto_dao.hpp"
#include "model/products/produto_dao.hpp"
#include "model/sales/venda_dao.hpp"
#include "service/utils/utils.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/lista_membro.hpp"
#include "sync/common/pendente.hpp"
#include "sync/common/referencias.hpp"
#include "sync/customers/cliente_conversao.hpp"
#include "sync/customers/do_site.hpp"
#include "sync/prices/preco_especial_consultar_item.hpp"

namespace talvery::sync {

namespace {

using model::TClienteBean;
using model::TClienteBeanDao;

constexpr std::string_view kSim = "S";
constexpr std::string_view kNao = "N";
constexpr std::string_view kParametro = "cli_cd_cliente";
// The site never stores an inactive account, so a customer may name one it lacks.
constexpr Aponta kPlanoConta{"clientes", "cli_cd_plano_conta_gerencial", "plano_conta_gerencial",
                             "plg_cd_plano_conta"};
constexpr std::string_view kColunaClienteDoMotorista = "codigo_cliente";
constexpr std::string_view kColunaClienteDoVeiculo = "codcf";
// The site's own copies of the plates the cloud sends for the customer, in one statement.
constexpr std::string_view kVeiculosTomados =
    "delete from agregado where codcf = $1 and agregado = any($2) and ";
constexpr std::string_view kSqlVeiculosTomados =
    Junta<kVeiculosTomados, kVeiculoDoSite.condicao>::texto;

// By the customer's code: the lists the download writes again go under the old code; the terms'
// discounts for it, and what the site still owns of its drivers and vehicles (changed or
// registered here, not yet in the cloud), move to the new one. Sales keep the code they were
// recorded with, and the award rows theirs: their column is narrower than a customer's code may
// be, and the award download writes them again.
constexpr Regra kVeiculoForaDoSite = Nao(kVeiculoDoSite);
constexpr Regra kMotoristaForaDoSite = Nao(kMotoristaDoSite);
constexpr Referencia kListasDoCliente[] = {
    {"agregado", "codcf", CondicaoDe<kVeiculoForaDoSite>},
    {"cliente_motorista", "codigo_cliente", CondicaoDe<kMotoristaForaDoSite>},
    {"cliente_veiculo_motorista", "cvm_ds_cliente_referencia"},
    {"cliente_veiculo_produto", "cvp_ds_cliente_referencia"},
    {"clientes_prazo", "cliente"},
    {"clientes_produtos", "cliente"},
    {"preco_especial_individual", "codcli"}};
constexpr Referencia kPeloCodigo[] = {
    {"descontos", "codcli"},
    {"agregado", "codcf", kVeiculoDoSite.condicao},
    {"cliente_motorista", "codigo_cliente", kMotoristaDoSite.condicao}};
constexpr Referencias kCodigo{.tabela = "clientes",
                              .coluna = "cli_cod_a",
                              .dependentes = kListasDoCliente,
                              .proprias = kPeloCodigo,
                              .chave = "idt",
                              .md5 = "cli_ds_md5"};

std::string flag(bool valor) { return std::string(valor ? kSim : kNao); }

// The reply read once; each child list is loaded from its member where it stands.
class Resposta {
  public:
    explicit Resposta(const std::string& texto) : pacote_(json::parse(texto)) {
        if (!pacote_.isObject()) throw Error("O pacote JSON é inválido.");
    }
    const json::Value& pacote() const { return pacote_; }
    // {"<membro>": value}, or {} without the member: the reply text a step of its own reads.
    std::string membro(std::string_view nome) const {
        const json::Value* v = pacote_.find(nome);
        if (v == nullptr) return "{}";
        json::Value so = json::Value::object();
        so.add(std::string(nome), *v);
        return json::write(so);
    }

  private:
    json::Value pacote_;
};

// What every replacement needs of the customer just written.
struct Cliente {
    std::string codigo;  // the converted local code
    std::int32_t idt = 0;
    bool pontuaMotoristas = false;
    const Resposta& resposta;
    // The drivers whose change has not gone up yet: neither deleted nor written over. Read
    // with the customer's drivers, before anything of the driver lists is written.
    std::unordered_set<std::int32_t> motoristasPendentes = {};

    // The list held by the reply's member, either form.
    template <class T>
    persistence::TObjectList<T> lista(std::string_view nome) const {
        return ListaDoMembro<T>(resposta.pacote(), nome);
    }
};

void centro_custo_cliente_atualizar(const Cliente& c) {
    SubstituiListaPorId<model::TCentroCustoCliente>(
        c.resposta.pacote(), "CENTRO_CUSTO_CLIENTE",
        [&] { model::TCentroCustoClienteDao::excluirListaPorCliente(c.idt); });
}

// A wildcard card without a real plate is stored under the one-blank plate.
constexpr std::string_view kPlacaCoringa = " ";

bool semPlacaReal(std::string placa) {
    std::erase(placa, '-');
    return text::trim(placa).empty();
}

// The vehicles the site registered and the cloud does not know yet stay; the cloud's copy of
// such a plate takes the site's row over, as the driver upload's reply does.
void veiculo_consultar_item(const Cliente& c) {
    ApagaForaDoSite<model::TClienteVeiculo>(kColunaClienteDoVeiculo, c.codigo);
    auto recebidos = c.lista<model::TClienteVeiculo>("VEICULO");
    model::TClienteVeiculoDao::List ativos;
    std::vector<std::string> placas;
    for (auto& v : recebidos) {
        if (v->clv_fl_ativo != kSim) continue;
        v->clv_fl_cartao_coringa = flag(v->clv_bl_cartao_coringa);
        if (v->clv_bl_cartao_coringa && semPlacaReal(v->clv_ds_placa)) {
            v->clv_ds_placa = std::string(kPlacaCoringa);
        }
        v->clv_fl_validakm = flag(v->clv_bl_validakm);
        v->clv_vl_limite_gasto_reais =
            v->clv_fl_limite_reais == kSim ? v->clv_vl_limite_disponivel_reais : 0;
        v->clv_vl_limite_gasto_litros =
            v->clv_fl_limite_litros == kSim ? v->clv_vl_limite_disponivel_litros : 0;
        v->cli_ds_referencia = c.codigo;
        placas.push_back(v->clv_ds_placa);
        ativos.push_back(std::move(v));
    }
    if (!placas.empty()) {
        persistence::GenericDaoEngine::executaUpdateInsert(
            kSqlVeiculosTomados, {c.codigo, persistence::SqlParam::array(placas)});
    }
    model::TClienteVeiculoDao::incluir(ativos, false);
}

void motorista_consultar_item(Cliente& c) {
    SubstituiLista<model::TClienteMotorista>(
        c.resposta.pacote(), "MOTORISTA",
        [&] {
            auto armazenados = LinhasComPendentes<model::TClienteMotorista>(
                kMotoristaDoSite, kColunaClienteDoMotorista, c.codigo, c.motoristasPendentes);
            model::TClienteMotoristaDao::excluirLista(std::move(armazenados),
                                                      c.motoristasPendentes);
        },
        [&](model::TClienteMotorista& m) {
            m.cli_cd_codigo_motorista = m.clm_cd_cliente_motorista;
            m.cli_ds_referencia = c.codigo;
            m.clm_fl_exige_biometria = flag(m.clm_bl_exige_biometria);
            // Downloaded, so in step with the cloud: the driver upload leaves it alone.
            m.clm_ds_integracaoweb = std::string(kSim);
            if (!c.pontuaMotoristas) m.clm_pontuacao_acumulada = 0;
        },
        [&](const model::TClienteMotorista& m) {
            return !c.motoristasPendentes.contains(m.clm_cd_cliente_motorista);
        });
}

void motorista_biometria_atualizar(const Cliente& c) {
    model::TBiometriaDao::excluirListaPorCliente(c.idt, c.motoristasPendentes);
    const json::Value* motorista = c.resposta.pacote().find("MOTORISTA");
    if (motorista == nullptr || !motorista->isObject()) return;
    auto digitais = ListaDoMembro<model::TBiometria>(*motorista, "BIOMETRIA");
    // A pending driver's fingerprints go up with it: the stored ones stay.
    std::erase_if(digitais, [&](const auto& b) {
        return b->bio_cd_tipo == model::codigoTipoRegistro(model::TTipoRegistro::tpMotorista) &&
               c.motoristasPendentes.contains(b->bio_cd_registro);
    });
    // A record the cloud moved from another person is replaced wherever it was.
    LiberaChaves<model::TBiometria, model::TBiometriaDao>(digitais);
    model::TBiometriaDao::incluir(digitais, false);
}

// A link to a wildcard card without a real plate names the vehicle by the plate the vehicle
// is stored with (written above, in the same record), not by the cloud's empty one.
void veiculo_motorista_atualizar(const Cliente& c) {
    model::TClienteVeiculoMotoristaDao::excluirListaPorCliente(c.codigo);
    auto vinculos = c.lista<model::TClienteVeiculoMotorista>("VEICULO_MOTORISTA");
    for (auto& l : vinculos) {
        if (!semPlacaReal(l->clv_ds_placa)) continue;
        const auto veiculo = model::TClienteVeiculoDao::Read(l->cvm_cd_cliente_veiculo);
        if (veiculo && veiculo->clv_fl_cartao_coringa == kSim) {
            l->clv_ds_placa = std::string(kPlacaCoringa);
        }
    }
    model::TClienteVeiculoMotoristaDao::incluirLista(std::move(vinculos), c.codigo);
}

void cliente_embarcacao_atualizar(const Cliente& c) {
    SubstituiListaPorId<model::TClienteEmbarcacao, model::TClienteEmbarcacaoDao>(
        c.resposta.pacote(), "CLIENTE_EMBARCACAO",
        [&] { model::TClienteEmbarcacaoDao::excluirListaPorCliente(c.idt); });
}

void veiculo_produto_atualizar(const Cliente& c) {
    model::TClienteVeiculoProdutoDao::excluirListaPorCliente(c.codigo);
    model::TClienteVeiculoProdutoDao::incluirLista(
        c.lista<model::TClienteVeiculoProduto>("VEICULO_PRODUTO"));
}

void cliente_prazo_consultar_item(const Cliente& c, std::int32_t unidade) {
    model::TClientePrazoDao::excluirListaPorCliente(c.codigo);
    const std::string unidadeTexto = std::to_string(unidade);
    auto recebidos = c.lista<model::TClientePrazo>("PRAZO");
    model::TClientePrazoDao::List daUnidade;
    for (auto& p : recebidos) {
        if (!p->unidades.empty() && !utils::ExisteNaLista(p->unidades, unidadeTexto, ',')) {
            continue;
        }
        p->clp_ds_cliente_referencia = c.codigo;
        p->clp_fl_principal = flag(p->clp_bl_principal);
        daUnidade.push_back(std::move(p));
    }
    model::TClientePrazoDao::incluir(daUnidade, false);
}

void cliente_produto_consultar_item(const Cliente& c) {
    model::TClienteProdutoDao::excluirListaPorCliente(c.codigo);
    auto recebidos = c.lista<model::TClienteProduto>("PRODUTO_CONVENIADO");
    std::vector<std::string> codigos;
    codigos.reserve(recebidos.size());
    for (const auto& p : recebidos) codigos.push_back(p->pro_ds_referencia);
    const std::unordered_set<std::string> conhecidosDoSite = model::TProdutoDao::ComProduto(codigos);
    model::TClienteProdutoDao::List conhecidos;
    for (auto& p : recebidos) {
        p->cli_ds_referencia = c.codigo;
        if (!conhecidosDoSite.contains(p->pro_ds_referencia)) continue;
        conhecidos.push_back(std::move(p));
    }
    model::TClienteProdutoDao::incluir(conhecidos, false);
}

void cliente_centro_custo_consultar_item(const Cliente& c) {
    SubstituiLista<model::TClienteCentroCusto>(
        c.resposta.pacote(), "CLIENTE_CENTRO_CUSTO",
        [&] { model::TClienteCentroCustoDao::excluirListaPorCliente(c.idt); },
        [&](model::TClienteCentroCusto& cc) { cc.ccc_cd_cliente = c.idt; });
}

// The eleven replacements, in their fixed order.
void substituiFilhos(Cliente c, std::int32_t unidade) {
    centro_custo_cliente_atualizar(c);
    veiculo_consultar_item(c);
    motorista_consultar_item(c);
    motorista_biometria_atualizar(c);
    veiculo_motorista_atualizar(c);
    cliente_embarcacao_atualizar(c);
    veiculo_produto_atualizar(c);
    cliente_prazo_consultar_item(c, unidade);
    cliente_produto_consultar_item(c);
    preco_especial_consultar_item(c.codigo, c.resposta.membro("PRECO_ESPECIAL"));
    cliente_centro_custo_consultar_item(c);
}

// Writes the row by its cloud identifier. A row the site holds under the code but not under
// the identifier is given the identifier first, so that the customer reaches the tills and
// the next comparison finds it; with no row at all the customer is inserted.
void gravaCliente(const TClienteBean& cliente) {
    if (cliente.cli_cd_integracao != 0) {
        if (TClienteBeanDao::alterar(cliente, false)) return;
        if (TClienteBeanDao::vinculaIdtPorCodigo(cliente.cli_codigo, cliente.cli_cd_cliente)) {
            TClienteBeanDao::alterar(cliente, false);
            return;
        }
    }
    TClienteBeanDao::incluir(cliente, false);
}

// Inside the record's frame: `corpo` under a savepoint of its own; false, its work undone, when it
// fails on a session still usable.
bool TentaEmSavepoint(service::Tdmp& dmp, const std::function<void()>& corpo) {
    dmp.Conect.exec("SAVEPOINT cliente_excluido");
    try {
        corpo();
    } catch (const std::exception&) {
        if (!dmp.Conect.isAlive()) throw;
        dmp.Conect.exec(
            "ROLLBACK TO SAVEPOINT cliente_excluido; RELEASE SAVEPOINT cliente_excluido");
        return false;
    }
    dmp.Conect.exec("RELEASE SAVEPOINT cliente_excluido");
    return true;
}

bool excluiCliente(service::Tdmp& dmp, int id) {
    const auto cliente = TClienteBeanDao::RetornaClienteIdt(id);
    // Nothing of it here: its links would be read under an empty code, which is no customer's.
    if (cliente->cli_cd_cliente == 0) return true;
    bool excluido = false;
    BaixaEmTransacao(dmp, RegistroDaCaminhada(dmp, kCodigo.tabela, id), [&] {
        excluido = TentaEmSavepoint(dmp, [&] {
            model::TClientePrazoDao::excluirListaPorCliente(cliente->cli_codigo);
            TClienteBeanDao::excluir(*cliente);
        });
        if (excluido) return;
        // The database keeps it (other rows still refer to it): it stays, marked inactive.
        cliente->cli_ds_ativo = std::string(kNao);
        TClienteBeanDao::alterar(*cliente, false);
    });
    return excluido;
}

// Two cloud references can give one local code at the site's width (012345 and 112345 at 5):
// a row under the code that is not this customer's own row belongs to another customer, and
// writing this one under it would take that customer's row and every child list kept by the
// code. Nothing of this record is written, on an insert as on an update. The one exception is a
// customer of the site the cloud has not linked yet while this customer has no row of its own:
// the record links it. (A customer the walk will still write leaves the code instead: the
// caller asks first.)
bool codigoDeOutroCliente(service::Tdmp& dmp, int id, const std::string& codigo,
                          const std::optional<std::int32_t>& dono, const TClienteBean& proprio) {
    if (!dono) return false;
    if (*dono == 0 && (proprio.cli_cd_cliente == 0 || proprio.cli_codigo == codigo)) return false;
    const std::string de = *dono == 0 ? std::string("de um cliente do site sem identificador")
                                      : "do cliente " + std::to_string(*dono) + " da nuvem";
    dmp.logRetorno("Cliente " + std::to_string(id) + " da nuvem não gravado: o código " + codigo +
                   " é " + de);
    return true;
}

bool baixaCliente(service::Tdmp& dmp, service::Tdm_web& web, int id, Tmd5 Tipo) {
    cloud::TJsonClientDataSet& jcds = web.jcdsCliente;
    jcds.Params.Clear();
    jcds.Params.Add(std::string(kParametro), dataset::FieldType::Integer, std::int64_t{id});
    // A failed or refused call has gone to the error log already; it writes nothing.
    const std::optional<std::string> resposta = jcds.AbrirComSucesso(false);
    if (!resposta) return false;
    const std::string& retorno = *resposta;
    dmp.logRetorno(retorno);
    if (jcds.IsEmpty() || jcds.FieldByName(kParametro).AsInteger() == 0) {
        LogSemRegistro(dmp, kTabelaClientes, id);
        return false;
    }

    bool gravado = true;
    const bool mantido = BaixaEmTransacao(dmp, RegistroDaCaminhada(dmp, kCodigo.tabela, id), [&] {
        std::unique_ptr<TClienteBean> cliente = TClienteBeanDao::RetornaClienteIdt(id);
        const std::string codigoArmazenado =
            cliente->cli_cd_cliente != 0 ? cliente->cli_codigo : "";
        cliente->cli_cd_integracao = Tipo == Tmd5::_INSERT ? 0 : 1;
        const std::int32_t largura = TClienteBeanDao::LarguraCodigoClienteDoCiclo();
        const std::string codigo = model::CodigoClienteDaReferencia(
            jcds.FieldByName("cli_ds_referencia").AsString(), largura);
        // Before any other customer is looked up under it: an empty code names no customer.
        ExigeCodigo(kCodigo, codigo);
        const std::optional<std::int32_t> dono = TClienteBeanDao::outroDonoDoCodigo(codigo, id);
        // A customer the walk will still write holds the code it is leaving for this one (two
        // customers exchanging codes): it gives the code up below, with what names it.
        const bool donoDeixaOCodigo = dono && *dono > 0 && AindaSeraGravado(dmp, kCodigo, *dono);
        if (!donoDeixaOCodigo && codigoDeOutroCliente(dmp, id, codigo, dono, *cliente)) {
            gravado = false;
            return;
        }
        // Held by another row (one the record may link), or by this customer's own row.
        const bool codigoExiste = (dono.has_value() && !donoDeixaOCodigo) ||
                                  (cliente->cli_cd_cliente != 0 && cliente->cli_codigo == codigo);
        if (codigoExiste) {
            // A row held under the code alone keeps its own local values too.
            if (cliente->cli_cd_cliente == 0) cliente = TClienteBeanDao::readReferencia(codigo);
            cliente->cli_cd_integracao = 1;
        }
        ConverteCliente(jcds, *cliente, largura);
        TrocaCodigo(dmp, kCodigo, id, codigoArmazenado, cliente->cli_codigo);
        Ausentes ausentes(dmp, "clientes", std::to_string(id));
        AnulaAusente(ausentes, *cliente, &TClienteBean::cli_cd_plano_conta_gerencial, kPlanoConta);
        if (cliente->cun_vl_saldo_pre_pago > 0) {
            // What the tills sold on the balance since the cloud last counted it.
            cliente->cun_vl_saldo_pre_pago -=
                model::TVendaDao::VendaNaoProcessada_SaldoPrePago(cliente->cli_codigo);
        }
        const Resposta resposta(retorno);
        cliente->cli_vl_pontuacao_acumulada = PontuacaoAcumulada(resposta.pacote());
        gravaCliente(*cliente);
        substituiFilhos(Cliente{cliente->cli_codigo, cliente->cli_cd_cliente,
                                cliente->cli_fl_pontuar_motoristas == kSim, resposta},
                        dmp.JsonConnection1.Token.unidade_negocio);
        ausentes.registra();
    });
    return mantido && gravado;
}

}  // namespace

const Referencias& ReferenciasDoCodigoDoCliente() { return kCodigo; }

DownloadStep cliente_consultar_item(service::Tdmp& dmp, service::Tdm_web& web) {
    return [&dmp, &web](int id, Tmd5 Tipo) {
        if (Tipo == Tmd5::_DELETE) return excluiCliente(dmp, id);
        try {
            return baixaCliente(dmp, web, id, Tipo);
        } catch (const std::exception& erro) {
            // Before the record's frame: a field of the fetched record that does not read leaves
            // the customer out as the frame leaves out one the site refuses.
            if (!DeixaDeForaRecusado(dmp, erro, RegistroDaCaminhada(dmp, kCodigo.tabela, id))) {
                dmp.logErroRetorno(erro.what());
            }
            return false;
        }
    };
}

}  // namespace talvery::sync
