// The composition root: builds the main data module and everything the cycle calls, and wires
// the steps and the host's collaborators to them.
#include "app/aplicacao.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "framework/cloud/json_pacote.hpp"
#include "service/integration/token.hpp"
#include "core/datetime.hpp"
#include "core/text.hpp"
#include "framework/persistence/local_context.hpp"
#include "model/company/registry.hpp"
#include "model/customers/registry.hpp"
#include "model/fiscal/registry.hpp"
#include "model/fuel/abastecimento_dao.hpp"
#include "model/fuel/registry.hpp"
#include "model/loyalty/registry.hpp"
#include "model/prices/registry.hpp"
#include "model/products/registry.hpp"
#include "model/sales/registry.hpp"
#include "model/tills/registry.hpp"
#include "service/configurator/configurator_window.hpp"
#include "service/connections.hpp"
#include "service/empresa/empresa_dao.hpp"
#include "service/host/execucao.hpp"
#include "service/host/versao.hpp"
#include "service/integration/envio_pacote.hpp"
#include "service/integration/login.hpp"
#include "service/integration/sequencias.hpp"
#include "service/settings.hpp"
#include "service/utils/machine_identity.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/company/atualiza_senha_funcionario.hpp"
#include "sync/company/consultar_impressora_disparo.hpp"
#include "sync/company/do_site.hpp"
#include "sync/company/consultar_item_simples.hpp"
#include "sync/company/envia_dados_representante.hpp"
#include "sync/company/enviar_config_pista.hpp"
#include "sync/company/enviar_operacoes_pdv.hpp"
#include "sync/company/enviar_sistema_dispositivo.hpp"
#include "sync/company/controle_estacionamento_consultar_item.hpp"
#include "sync/company/funcionario_consultar_item.hpp"
#include "sync/company/pdv_consultar_item.hpp"
#include "sync/company/tabelas_iniciais.hpp"
#include "sync/customers/atualiza_lista_negra.hpp"
#include "sync/customers/atualiza_motorista.hpp"
#include "sync/customers/cliente_consultar_item.hpp"
#include "sync/customers/define_tamanho_campo_cliente.hpp"
#include "sync/customers/do_site.hpp"
#include "sync/customers/incluir_nota_empenho.hpp"
#include "sync/fiscal/documentos_fiscais.hpp"
#include "sync/fiscal/emissores_fiscais.hpp"
#include "sync/fiscal/tabelas_fiscais.hpp"
#include "sync/fuel/baixas_pista.hpp"
#include "sync/fuel/do_site.hpp"
#include "sync/fuel/equipamento_pista.hpp"
#include "sync/fuel/sincronizacao_abastecimento.hpp"
#include "sync/prices/administradora_consultar_item.hpp"
#include "sync/prices/atualiza_bandeira_tef.hpp"
#include "sync/prices/atualiza_cartoes_preco.hpp"
#include "sync/prices/do_site.hpp"
#include "sync/prices/enviar_troca_de_precos.hpp"
#include "sync/prices/inlcuir_altera_preco.hpp"
#include "sync/prices/pos_consultar_item.hpp"
#include "sync/prices/prazo_consultar_item.hpp"
#include "sync/prices/tabela_preco_consultar_item.hpp"
#include "sync/prices/verifica_tabela_preco_unidade_negocio.hpp"
#include "sync/products/atualiza_dados_scanntech.hpp"
#include "sync/products/atualizar_codigo_ticketlog.hpp"
#include "sync/products/consulta_fornecedor.hpp"
#include "sync/products/consultar_produto_localizacao.hpp"
#include "sync/products/consultar_produto_localizacao_item.hpp"
#include "sync/products/estoque_consultar_item.hpp"
#include "sync/products/grupo_consultar_item.hpp"
#include "sync/products/produto_consultar_item.hpp"
#include "sync/loyalty/atualiza_saldo_desconto_integracao.hpp"
#include "sync/loyalty/baixas_fidelidade.hpp"
#include "sync/loyalty/prazo_fidelidade.hpp"
#include "service/steps/steps.hpp"
#include "sync/sales/envios_seguintes.hpp"
#include "sync/sales/inclui_venda.hpp"
#include "sync/system/atualiza_versoes_sistemas.hpp"
#include "sync/system/espelha_versoes_sistemas.hpp"
#include "sync/tills/caixa_atualiza_notas_pendentes.hpp"
#include "sync/tills/cheque_troco.hpp"
#include "sync/tills/do_site.hpp"
#include "sync/tills/documentos_pista.hpp"
#include "sync/tills/envia_saque_cofre.hpp"
#include "sync/tills/contas_bancos.hpp"
#include "sync/tills/envia_fechamento_caixa.hpp"
#include "sync/tills/get_turno.hpp"
#include "sync/tills/tabelas_iniciais.hpp"
#include "sync/tills/vales_emprestimos.hpp"
#include "sync/tills/incluir_cartoes.hpp"
#include "sync/tills/troca_valores.hpp"

namespace talvery::app {

namespace {

using namespace talvery::service;
using namespace talvery::service::host;

// This pair names the routine and function that reportarTravamento puts in its package to the
// cloud; the monitoring path in this file is their sole user.
constexpr std::string_view kRotinaMonitoramento = "TALVERY_PDV";
constexpr std::string_view kFuncaoMonitoramento = "RESET_REGISTROS_ALTERADOS";

// One table feeds both registrarEntidades, which runs the functions from top to bottom, and
// registrosEntidades, which exposes the same rows with their names. A new model area needs one row
// here to be covered by both.
constexpr RegistroEntidades kRegistros[] = {
    {"registerLoginEntities", &registerLoginEntities},
    {"registerEmpresaEntities", &registerEmpresaEntities},
    {"registerCompanyEntities", &model::registerCompanyEntities},
    {"registerProductEntities", &model::registerProductEntities},
    {"registerCustomerEntities", &model::registerCustomerEntities},
    {"registerFuelEntities", &model::registerFuelEntities},
    {"registerPricesEntities", &model::registerPricesEntities},
    {"registerSalesEntities", &model::registerSalesEntities},
    {"registerFiscalEntities", &model::registerFiscalEntities},
    {"registerLoyaltyEntities", &model::registerLoyaltyEntities},
    {"registerTillsEntities", &model::registerTillsEntities},
};

// The settings file, or empty settings and the reason in `recusa`; the start logs and refuses it.
InstallSettings lerInstalacao(const Tdmp& dmp, std::string_view conta,
                              std::optional<std::string>& recusa) {
    // This runs inside the constructor's initializer list, where an escaping exception would abort
    // the whole construction. The error therefore becomes text in `recusa`, empty settings are
    // returned, and the object still exists with a working log, so executarModo can report the
    // reason.
    try {
        return InstallSettings::load(InstallSettings::defaultFile(dmp.paths()), conta);
    } catch (const std::exception& erro) {
        // The text is copied because the exception object is gone once the handler ends. A filled
        // `recusa` is the only thing that tells a failed load from a settings file that is merely
        // empty.
        recusa = erro.what();
        return {};
    }
}

// The owner is chosen when the main data module is built, so the start mode must already be known
// then. Only the config mode gives the log to the configurator; every other mode, the interactive
// ones included, counts as the service.
DonoLog donoDoLog(ModoInicio modo) {
    return modo == ModoInicio::config ? DonoLog::configurador : DonoLog::servico;
}

// Sets the previous sales log aside under a stamped name, so the new run starts its own file. Both
// file system calls take an error_code instead of throwing: with no file, or one that can't be
// examined, there is nothing to move, and a failed rename leaves the old file in place while the
// start goes on.
void iniciarVendas(Tdmp& d) {
    d.log().iniciarIntegracaoVendas();
    const auto arquivo = d.log().root() / kVendasFileName;
    std::error_code ec;
    if (!std::filesystem::exists(arquivo, ec)) return;
    // The stamp is local time with zero-padded fields, so names sort by time: a start at 14:07:09
    // ends in "_14_07_09.txt". With a four-digit year the text takes 19 characters plus the
    // terminator, well within the 32-byte buffer. Its resolution is one second.
    const DateTimeParts p = decodeDateTime(localNowDays());
    char carimbo[32];
    std::snprintf(carimbo, sizeof carimbo, "%04d_%02d_%02d_%02d_%02d_%02d", p.year, p.month,
                  p.day, p.hour, p.minute, p.second);
    // The target is in the same directory as the source, so this is a plain rename with no copy
    // between file systems. The result in `ec` is not consulted, because a log that can't be moved
    // must not stop the sales run.
    std::filesystem::rename(
        arquivo, d.log().root() / ("IntegracaoVendas_bkp_" + std::string(carimbo) + ".txt"), ec);
}

// Gathers what the configurator needs from the application into one structure and moves it in; its
// return value becomes the exit code. The error callback holds a reference to `app`, which
// outlives the call because runConfigurator is called from within executarModo.
int configurar(Aplicacao& app) {
    ConfiguradorAmbiente ambiente;
    ambiente.paths = app.dmp().paths();
    ambiente.contaServico = app.contaServico();
    ambiente.senhas = databasePasswordSettings(app.instalacao());
    ambiente.update = updateSettings(app.instalacao());
    ambiente.logErroRetorno = [&app](const std::string& t) { app.dmp().logErroRetorno(t); };
    return runConfigurator(std::move(ambiente));
}

}  // namespace

// The span points at a constant array with static storage, so callers may keep it for the life of
// the process.
std::span<const RegistroEntidades> registrosEntidades() { return kRegistros; }

// Takes the registry as a parameter instead of reaching for the global one, so the same table can
// fill a separate registry. The constructor passes the global one.
void registrarEntidades(persistence::EntityRegistry& registro) {
    for (const RegistroEntidades& r : kRegistros) r.registrar(registro);
}

// Collects the rule sets of the five areas first and then hands them over one at a time in the
// listed order. An area left out of this list has its rules unregistered even if its steps are
// wired in ligarPassos.
void registrarRegrasDoSite() {
    for (const auto regras :
         {sync::DoSiteClientes(), sync::DoSiteEmpresa(), sync::DoSiteCombustivel(),
          sync::DoSitePrecos(), sync::DoSiteCaixas()}) {
        sync::RegistraDoSite(regras);
    }
}

// Members are initialized in the order the class declares them, not in the order written here.
// dmp_, contaServico_ and recusaInstalacao_ must be declared before instalacao_, since
// lerInstalacao reads the first two and writes the third; instalacao_ must come before
// limiteResposta_ and atualizador_, which read the settings. Changing the order of the
// declarations would use members before they are built.
Aplicacao::Aplicacao(const std::filesystem::path& raiz, ProcessEnd fim, ModoInicio modo,
                     std::string_view contaServico)
    : dmp_(Paths(raiz), localNow, std::move(fim), donoDoLog(modo)),
      contaServico_(contaServico),
      instalacao_(lerInstalacao(dmp_, contaServico_, recusaInstalacao_)),
      limiteResposta_(lerLimiteResposta()),
      depara_(&dmp_.JsonConnection1),
      dmWeb_(&dmp_.JsonConnection1, [this](const std::string& t) { dmp_.logErroRetorno(t); }),
      dmLocal_(&dmp_.Conect, [this](const std::string& t) { dmp_.logErroRetorno(t); }),
      atualizador_(dmp_, dmp_.pjDados, [this](const std::string& t) { dmp_.logErroRetorno(t); },
                   updateSettings(instalacao_)),
      fimCiclo_([] { return std::chrono::steady_clock::now(); }) {
    // Entities and site rules are registered before any step is created, so nothing wired below
    // can meet an empty registry. Both go to process-wide places, not to this object.
    registrarEntidades(persistence::EntityRegistry::global());
    registrarRegrasDoSite();
    auto& con = dmp_.JsonConnection1;
    // A completion writes what the cycle uses (a dataset, the local database): it runs on the
    // main thread, between the cycle's own work.
    con.Sincronizar = [this](const std::function<void()>& tarefa) {
        // The task comes from whichever thread finished the request and is handed to the queue
        // that executarAgendador receives in executarModo. The destructor closes this queue before
        // the members are destroyed.
        filaPrincipal_.sincronizar(tarefa);
    };
    // A key that is absent leaves the client's built-in address as it is. These values are a first
    // choice only: lerConfiguracaoServico and the homologation mode may still replace the server
    // address before the cycle starts.
    if (auto url = instalacao_.find(kChaveServidorProducao)) con.Servidor = *url;
    if (auto url = instalacao_.find(kChaveServidorFallback)) con.ServidorFallback = *url;
    con.LimiteResposta = limiteResposta_;
    // Plain HTTP needs the exact expected value. An absent key is an empty optional, which
    // compares unequal to it, so a missing setting or any other spelling leaves HTTP refused.
    con.PermitirHttp = instalacao_.find(kChavePermitirHttp) == kValorPermitirHttp;
    // The generic data access works on the main data module's connection and log.
    persistence::LocalContext::install(dmp_.Conect,
                                       [this](std::string_view t) { dmp_.logRetorno(t); });
    // The salt hook goes in first, so it is set before the steps that send fuelings are created.
    // Steps come before collaborators; closures in the steps that need the clock c_.agora look it
    // up when they run, because ligarColaboradores has not set it yet.
    instalarSalIntegridade();
    ligarPassos();
    ligarColaboradores();
}

// Teardown runs in the body because the members are still alive here. The order matters: release
// waiting workers, stop and join the monitors, then remove the process-wide hooks, one of which
// refers to dmp_.
Aplicacao::~Aplicacao() {
    // A worker still waiting to hand its completion over is released, so the client can join it.
    filaPrincipal_.encerrar();
    // Every monitor is asked to stop before any is joined, so their waits overlap instead of
    // adding up. Clearing the container then joins them, which must happen before c_, fimCiclo_
    // and copiaCliente_ are destroyed, since the threads use all three through `this`.
    for (auto& t : monitores_) t.request_stop();
    monitores_.clear();
    // The salt provider and the local context live outside this object. Leaving the context
    // installed would keep a reference to a connection and a log that are about to be destroyed.
    model::TAbastecimentoDao::definirSalIntegridade({});
    persistence::LocalContext::clear();
}

// Called once from the constructor, so a salt changed in the settings file takes effect at the
// next start.
void Aplicacao::instalarSalIntegridade() {
    // Read once: a site without the setting hears it once at start-up, and its fuelings go up
    // untested instead of every sale that carries one failing on every cycle.
    std::string sal = instalacao_.find(kChaveSalIntegridadeAbastecimento).value_or("");
    // value_or folds a missing key into the empty text, so both cases take this branch: one log
    // line that names the key, and an empty provider. An explicit empty provider also replaces one
    // left by an earlier Aplicacao in the same process.
    if (sal.empty()) {
        dmp_.logRetorno("Configuração da instalação: a chave \"" +
                        std::string(kChaveSalIntegridadeAbastecimento) +
                        "\" falta ou está vazia; o teste de integridade dos abastecimentos não"
                        " será feito");
        model::TAbastecimentoDao::definirSalIntegridade({});
        return;
    }
    // The closure owns the text and returns a copy on each call, so it depends neither on this
    // object nor on instalacao_ staying alive.
    model::TAbastecimentoDao::definirSalIntegridade([sal = std::move(sal)] { return sal; });
}

// Runs from the initializer list and uses instalacao_ and dmp_'s log, so both must already be
// built. The setting is in MiB and the result in bytes: "64" gives 64 * 1048576 = 67108864.
std::size_t Aplicacao::lerLimiteResposta() {
    constexpr std::int64_t kMiB = 1024 * 1024;
    const std::optional<std::string> valor = instalacao_.find(kChaveLimiteResposta);
    // An absent key is the normal case and takes the default without a log line; only a value that
    // is present but unusable is reported.
    if (!valor) return http::kDefaultReplyLimit;
    // Up to what a 64-bit size holds in bytes.
    const std::optional<std::int64_t> mib = text::tryParseInteger(
        text::trim(*valor), 1, std::numeric_limits<std::int64_t>::max() / kMiB);
    // Zero, a negative number, text and a number too large all end here. The upper bound is
    // 8796093022207 MiB, the largest count whose product with 1048576 still fits a signed 64-bit
    // integer, so the multiplication below can't overflow.
    if (!mib) {
        dmp_.logRetorno("Configuração da instalação: a chave \"" +
                        std::string(kChaveLimiteResposta) +
                        "\" não é um número inteiro de MiB acima de 0; vale o limite de " +
                        std::to_string(http::kDefaultReplyLimit / kMiB) + " MiB");
        return http::kDefaultReplyLimit;
    }
    // The product is computed in signed 64 bits and converted afterwards; it is at least 1048576
    // here, so the conversion can't meet a negative number.
    return static_cast<std::size_t>(*mib * kMiB);
}

// Fills the step table the cycle calls. Most lines call a factory that returns the step, so the
// work itself is done later, when the cycle invokes it. Steps given a dataset of dmWeb_ or depara_
// work with members of this object, which therefore has to outlive the table's use.
void Aplicacao::ligarPassos() {
    Tdmp& d = dmp_;
    // This must stay first: it assigns the whole table, so placed any lower it would wipe out the
    // steps already wired. An entry with no assignment below keeps the default given here, which
    // has the log at hand.
    c_.passos = sync::unavailableSteps([&d](const std::string& t) { d.logRetorno(t); });
    c_.passos.DefineTamanhoCampoCliente = sync::DefineTamanhoCampoCliente(d);
    c_.passos.AtualizarTabelaCaixa = sync::AtualizarTabelaCaixa(d);
    c_.passos.AtualizarTabelaFechaBomba = sync::AtualizarTabelaFechaBomba(d);
    c_.passos.AtualizaSequenciaVenda = sync::AtualizaSequenciaVenda(d);
    c_.passos.AtualizaSequenciaNfce = sync::AtualizaSequenciaNfce(d, dmWeb_.jcdsSeriesNFCe);
    c_.passos.AtualizaSequenciaAbastecimento = sync::AtualizaSequenciaAbastecimento(d);
    c_.passos.AtualizarTabelaCidade = sync::AtualizarTabelaCidade(d);
    c_.passos.AtualizaImpostoNcm = sync::AtualizaImpostoNcm(d);
    c_.passos.AtualizaANP = sync::AtualizaANP(d);
    c_.passos.AtualizaBanco = sync::AtualizaBanco(d);
    c_.passos.AtualizaSequenciaValeFuncionario = sync::AtualizaSequenciaValeFuncionario(d);
    c_.passos.AtualizaSequenciaValeCliente = sync::AtualizaSequenciaValeCliente(d);
    c_.passos.AtualizaSequenciaSangria = sync::AtualizaSequenciaSangria(d);
    c_.passos.AtualizaSatEquipamento = sync::AtualizaSatEquipamento(d);
    c_.passos.AtualizaConta = sync::AtualizaConta(d);
    c_.passos.AtualizaSequenciaCaixaTanqueMedida = sync::AtualizaSequenciaCaixaTanqueMedida(d);
    c_.passos.AtualizaPlanoContaTransacao = sync::AtualizaPlanoContaTransacao(d);
    c_.passos.AtualizaTributIcmsInfComp = sync::AtualizaTributIcmsInfComp(d);
    c_.passos.AtualizaCbsIbsClasTribut = sync::AtualizaCbsIbsClasTribut(d);
    c_.passos.ParametrosSefaz = sync::ParametrosSefaz(d);
    c_.passos.TributoCfop = sync::TributoCfop(d);
    c_.passos.consultar_cfop = sync::consultar_cfop(d);
    c_.passos.EnviarPdvCodigoSatEquipamento = sync::EnviarPdvCodigoSatEquipamento(d);
    // This factory receives the table itself while it is still being filled: at this call the
    // steps assigned further down hold the defaults from unavailableSteps.
    c_.passos.IncluirRegistrosWeb = sync::IncluirRegistrosWeb(d, c_.passos);
    c_.passos.IncluirEcf = sync::IncluirEcf(d);
    c_.passos.ConfirmarNotaSaidaEnviada = sync::ConfirmarNotaSaidaEnviada(d);
    c_.passos.EnviarPrePago = sync::EnviarPrePago(d);
    c_.passos.IncluiVenda = sync::IncluiVenda(d);
    c_.passos.AtualizaCartoes = sync::AtualizaCartoes(d);
    c_.passos.EnviarAssinaturaFinanceiro = sync::EnviarAssinaturaFinanceiro(d);
    c_.passos.EnviarAvaliacao = sync::EnviarAvaliacao(d);
    c_.passos.EnviarNfce = sync::EnviarNfce(d);
    c_.passos.EnviarSat = sync::EnviarSat(d);
    c_.passos.EnviarEquipamentoSat = sync::EnviarEquipamentoSat(d, dmWeb_.JCDSSatEquipamento);
    c_.passos.GetTurno = sync::GetTurno(d);
    c_.passos.CaixaAtualizaNotasPendentes = sync::CaixaAtualizaNotasPendentes(d);
    c_.passos.EnviaDocumentosPista = sync::EnviaDocumentosPista(d);
    c_.passos.EnviaSaqueCofre = sync::EnviaSaqueCofre(d);
    c_.passos.IncluirEmprestimo = sync::IncluirEmprestimo(d);
    c_.passos.IncluirValeFuncionario = sync::IncluirValeFuncionario(d, localNowDays);
    c_.passos.IncluirVale = sync::IncluirVale(d, dmWeb_.jcdsVale);
    c_.passos.SincronizarChequeTroco = sync::SincronizarChequeTroco(d, dmWeb_.jcdsChequeTroco);
    c_.passos.EnviarTrocaValores = sync::EnviarTrocaValores(d);
    c_.passos.IncluirCartoes = sync::IncluirCartoes(d);
    // Unlike its neighbours, this function does the closing work when called instead of returning
    // a step. The lambda delays it until the cycle runs the step; a direct call here would send
    // till closings during start-up.
    c_.passos.EnviaFechamentoCaixa = [&d] { sync::EnviaFechamentoCaixa(d, localNowDays); };
    c_.passos.SincronizaAbastecimento = sync::SincronizaAbastecimento(d);
    c_.passos.SincronizaDescontinuidade = sync::SincronizaDescontinuidade(d);
    c_.passos.AtualizaMultiplicadorBico = sync::AtualizaMultiplicadorBico(d);
    c_.passos.SincronizaSubstituicoes = sync::SincronizaSubstituicoes(d);
    c_.passos.SincronizaCaixaTanqueMedida = sync::SincronizaCaixaTanqueMedida(d);
    c_.passos.EnviaAfericao = sync::EnviaAfericao(d);
    c_.passos.EnviarTrevonWeb = sync::EnviarTrevonWeb(d, dmWeb_.jcdsTrevonWeb);
    c_.passos.EnviarConcentrador = sync::EnviarConcentrador(d, dmWeb_.jcdsConcentrador);
    c_.passos.EnviarBicoAlteracao = sync::EnviarBicoAlteracao(d);
    c_.passos.AtualizaCartaoAfericao = sync::AtualizaCartaoAfericao(d);
    c_.passos.AtualizaMedidorTanque = sync::AtualizaMedidorTanque(d);
    // c_.agora is still unset at this point, because ligarColaboradores runs after this method.
    // The lambda reads it at each call; passing c_.agora by value would capture an empty function.
    // The same holds for the other steps given this lambda.
    c_.passos.EnviarFalhaIntegracao = sync::EnviarFalhaIntegracao(d, [this] { return c_.agora(); });
    c_.passos.AtualizaConcentrador = sync::AtualizaConcentrador(d);
    c_.passos.bico_consultar_item = sync::bico_consultar_item(d, dmWeb_.JCDSBombas);
    c_.passos.tanque_consultar_item = sync::tanque_consultar_item(d);
    c_.passos.pdv_consultar_item = sync::pdv_consultar_item(d, dmWeb_.JCDSFechamentoTurnoPdv);
    c_.passos.funcionario_consultar_item = sync::funcionario_consultar_item(d);
    c_.passos.AtualizaSenhaFuncionario = sync::AtualizaSenhaFuncionario(d);
    c_.passos.EnviarConfigPista = sync::EnviarConfigPista(d);
    c_.passos.EnviarOperacaoesPdv = sync::EnviarOperacaoesPdv(d, [this] { return c_.agora(); });
    // The two clocks are looked up when the step runs, while the address and the reply limit are
    // fixed now. A change to that address in the settings therefore needs a restart; without the
    // key the built-in default is used.
    c_.passos.EnviarSistemaDispositivo = sync::EnviarSistemaDispositivo(
        d,
        {[this] { return relogio_(); }, [this] { return c_.agora(); },
         instalacao_.find(kChaveEnderecoEcoIp).value_or(std::string(utils::kEnderecoEcoIpPadrao)),
         limiteResposta_});
    c_.passos.centro_custo_consultar_item = sync::centro_custo_consultar_item(d);
    c_.passos.plano_conta_gerencial_consultar_item = sync::plano_conta_gerencial_consultar_item(d);
    c_.passos.consultar_comanda = sync::consultar_comanda(d);
    c_.passos.consultar_complementos = sync::consultar_complementos(d);
    c_.passos.consultar_observacoes_preparo = sync::consultar_observacoes_preparo(d);
    c_.passos.controle_estacionamento_consultar_item =
        sync::controle_estacionamento_consultar_item(d);
    c_.passos.consultar_impressora_disparo = sync::consultar_impressora_disparo(d);
    c_.passos.AtualizaDadosScanntech = sync::AtualizaDadosScanntech(d, localNowDays);
    c_.passos.AtualizarCodigoTickeLog = sync::AtualizarCodigoTickeLog(d);
    c_.passos.cliente_consultar_item = sync::cliente_consultar_item(d, dmWeb_);
    c_.passos.AtualizaListaNegra = sync::AtualizaListaNegra(d);
    c_.passos.IncluirNotaEmpenho = sync::IncluirNotaEmpenho(d, dmWeb_);
    c_.passos.AtualizaMotorista = sync::AtualizaMotorista(d);
    c_.passos.AtualizaCartoesPreco = sync::AtualizaCartoesPreco(d);
    c_.passos.prazo_consultar_item = sync::prazo_consultar_item(d);
    c_.passos.tabelaPreco_consultar_item = sync::tabelaPreco_consultar_item(d);
    c_.passos.VerificaTabelaPrecoUnidadeNegocio =
        sync::VerificaTabelaPrecoUnidadeNegocio(d, depara_.jcdsProdutoTabela);
    c_.passos.EnviarTrocaDePrecos = sync::EnviarTrocaDePrecos(d, [this] { return c_.agora(); });
    c_.passos.InlcuirAlteraPreco = sync::InlcuirAlteraPreco(d, dmWeb_.jcdsAlteraPreco);
    c_.passos.AtualizaBandeiraTef = sync::AtualizaBandeiraTef(d);
    c_.passos.administradora_consultar_item = sync::administradora_consultar_item(d);
    c_.passos.pos_consultar_item = sync::pos_consultar_item(d);
    c_.passos.estoque_consultar_item = sync::estoque_consultar_item(d);
    c_.passos.grupo_consultar_item = sync::grupo_consultar_item(d);
    c_.passos.produto_consultar_item = sync::produto_consultar_item(d);
    c_.passos.consultar_produto_localizacao = sync::consultar_produto_localizacao(d);
    c_.passos.consultar_produto_localizacao_item = sync::consultar_produto_localizacao_item(d);
    c_.passos.consulta_fornecedor = sync::consulta_fornecedor(d);
    c_.passos.premiacao_acumulada_consultar_item = sync::premiacao_acumulada_consultar_item(d);
    c_.passos.premiacao_acumulada_item_consultar_item =
        sync::premiacao_acumulada_item_consultar_item(d);
    c_.passos.cliente_premiacao_acumulada_consultar_item =
        sync::cliente_premiacao_acumulada_consultar_item(d);
    c_.passos.consultar_cupom_desconto = sync::consultar_cupom_desconto(d);
    c_.passos.consultar_fidelidade = sync::consultar_fidelidade(d);
    c_.passos.Promocao = sync::Promocao(d);
    c_.passos.PrazoFidelidade = sync::PrazoFidelidade(d, depara_);
    c_.passos.AtualizaSaldoDescontoIntegracao =
        sync::AtualizaSaldoDescontoIntegracao(dmp_, dmWeb_.jcdsDescontoFIdelidade);
    TwsTalvery::instalarSequencias(c_.passos, d, depara_);
    // Two parts are joined here: the step that mirrors system versions into the dataset is built
    // first and handed, together with the updater, to the step the cycle sees. atualizador_ is a
    // member, built in the initializer list before this method runs.
    c_.passos.AtualizaVersoesSistemas =
        sync::AtualizaVersoesSistemas(sync::EspelhaVersoesSistemas(d, dmWeb_.CdsSistemaVersao),
                                      atualizador_);
}

// Connects the scheduler's plain callbacks to the data module and this object. The closures
// capture `this` or a reference to dmp_, so c_ must not be used after the application is gone.
// Nothing here runs at wiring time; each callback does its work when the cycle calls it.
void Aplicacao::ligarColaboradores() {
    Tdmp& d = dmp_;
    c_.logRetorno = [&d](std::string_view t) { d.logRetorno(t); };
    // The list is read again at each call, so edits to the connection list reach a running service
    // without a restart. recusaDoInicio makes the same call once beforehand, to refuse a bad list
    // at the start.
    c_.CarregarCaminhos = [this] { return CarregarCaminhosDoServico(dmp_.paths(), contaServico_); };
    c_.lerPerfilServidor = [&d] { d.JsonConnection1.Token.servidor_perfil = LerPerfilServidor(d); };
    c_.definirFormatos = [] { applyCycleFormatSettings(); };
    c_.ConectarBanco = [this](const std::string& linha) {
        // The customer-code width belongs to the database it was read from: a width kept from
        // the previous line would give this database's price tables codes of the wrong width.
        sync::EsqueceTamanhoCampoCliente();
        ConectarBanco(dmp_, databasePasswordSettings(instalacao_), linha);
    };
    c_.agora = localNowDays;
    // Adapts the cycle's start time, a count of days in a double, to the TDateTime the login works
    // on, and writes it back afterwards. Both the write-back and the publishing happen whether the
    // login returned true or false; an exception skips them and leaves `inicio` as it was.
    c_.BuscaToken = [this](double& inicio) {
        // The structure is rebuilt at each login, so it takes the steps as they stand in the table
        // at that moment. The last member lets the login run a write through BaixaEmTransacao for
        // a given table and key without knowing about the sync layer.
        const TwsTalvery::PassosLogin passosLogin{
            c_.passos.AtualizaDadosScanntech, c_.passos.AtualizarCodigoTickeLog,
            sync::EnviaDadosRepresentante(dmp_),
            [this](std::string_view tabela, std::string_view chave,
                   const std::function<void()>& grava) {
                return sync::BaixaEmTransacao(dmp_, {std::string(tabela), std::string(chave)},
                                              grava);
            }};
        TDateTime data(inicio);
        const bool ok = TwsTalvery::BuscaToken(dmp_, data, passosLogin);
        inicio = data.days();
        // Refreshes the copy of the client's state that reportarTravamento applies to its own
        // client. Without this the monitor would go on using the state published when monitoring
        // began, from before the login.
        copiaCliente_.publicar(dmp_.JsonConnection1);
        return ok;
    };
    c_.AtualizaStatus = [&d](bool erro) { d.AtualizaStatus(erro); };
    c_.desconectar = [&d] { d.Conect.close(); };
    c_.AtualizaInicioIntegracao = [&d](double inicio) {
        d.AtualizaInicioIntegracao(TDateTime(inicio));
    };
    c_.logErroRetorno = [&d](const std::string& t) { d.logErroRetorno(t); };
    c_.ApagaProcessos = [&d] { d.ApagaProcessos(""); };
    c_.LimparLogsAntigos = [&d] { d.log().LimparLogsAntigos(d.log().root(), kLogName); };
    c_.ApagarTmp = [&d] { TwsTalvery::ApagarTmp(d); };
    c_.ExecQry = [&d](const std::string& sql) {
        // The closing statement of the sales-only run comes after the disconnect.
        if (!d.Conect.isAlive()) conectarConect(d);
        // Reached with a connection that was either alive already or reopened just above; a
        // failure to reconnect or execute is not caught here and goes to the caller.
        d.Conect.exec(sql);
    };
    c_.PararIntegracaoVendas = [&d] { return d.PararIntegracaoVendas(); };
    c_.LogIntegracaoVendas = [&d](const std::string& t) { d.log().LogIntegracaoVendas(t); };
    c_.iniciarIntegracaoVendas = [&d] { iniciarVendas(d); };
    c_.servicoRemoto = [&d] { return d.JsonConnection1.Servico == cloud::TServidor::servicoRemoto; };
    // Called for a cycle that is stuck, so it can't count on the main thread or on the connection
    // that thread may be using.
    c_.reportarCicloTravado = [this] { reportarTravamento(); };
    c_.iniciarMonitoramento = [this] {
        // Runs where the scheduler is created, before any cycle: the addresses are final.
        copiaCliente_.publicar(dmp_.JsonConnection1);
        // The thread receives its own stop token, which the destructor triggers. The monitor
        // shares c_ and fimCiclo_ with the main thread for as long as it runs, and keeping the
        // thread in monitores_ is what lets the destructor join it before those members go.
        monitores_.emplace_back([this](std::stop_token parar) {
            TServicoMonitoramento(c_, fimCiclo_)
                .Execute(parar, [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); });
        });
    };
}

// Returns the first reason not to start, or nothing when the start may go on. It checks the
// settings file, then the database password settings, then the connection list. Only the two
// refusal types are turned into text; another exception goes through to the caller.
std::optional<std::string> Aplicacao::recusaDoInicio(ModoInicio modo) const {
    // The earlier load failure comes first because the settings are empty in that case, and
    // checking them further would report a consequence instead of the cause.
    if (recusaInstalacao_) return recusaInstalacao_;
    try {
        // Called only for the exception it throws on bad settings; the result is dropped, and
        // ConectarBanco builds it again when it connects.
        databasePasswordSettings(instalacao_);
        // The configurator reads the list as root and writes it back at the rule.
        if (modo != ModoInicio::config) CarregarCaminhosDoServico(dmp_.paths(), contaServico_);
    } catch (const InstallSettingsError& erro) {
        return erro.what();
    } catch (const ListaConexoesRecusada& erro) {
        return erro.what();
    }
    return std::nullopt;
}

// Used by the modes that executarModo doesn't name. The addresses from the constructor are passed
// in as current values, so the settings file comes first and the installation's ip.ini may then
// override it.
void Aplicacao::lerConfiguracaoServico() {
    auto& con = dmp_.JsonConnection1;
    const std::string url = LerUrlServidor(dmp_.paths(), con.Servidor);
    // Comparing the result with the current address is how an override is noticed. An ip.ini that
    // repeats the same address is therefore logged as the standard one.
    if (url != con.Servidor) {
        con.Servidor = url;
        dmp_.logRetorno("Inicializacao Vintora: URL ip.ini -> " + con.Servidor);
    } else {
        dmp_.logRetorno("Inicializacao Vintora: URL padrao");
    }
    // Only the local branch changes the client: it switches the service and reads the local
    // address, again with the current one passed in. The remote branch just logs and leaves
    // con.Servico at the value it already had.
    if (LerTipoServico(dmp_.paths()) == kServicoLocal) {
        dmp_.logRetorno("Inicializacao Vintora: Serviço LOCAL");
        con.Servico = cloud::TServidor::servicoLocal;
        con.Local = LerUrlServidor(dmp_.paths(), con.Local);
    } else {
        dmp_.logRetorno("Inicializacao Vintora: Serviço REMOTO");
    }
}

// Builds a separate client for one report and fills it from the last published copy, so it doesn't
// touch JsonConnection1 while a stuck cycle may be in the middle of a request on it. The client's
// log still goes to the shared log.
void Aplicacao::reportarTravamento() {
    cloud::TJsonConnection cliente([this](std::string_view t) { dmp_.logRetorno(t); });
    copiaCliente_.aplicar(cliente);
    cloud::TPacoteJson pacote("pjMonitoramento");
    // The package holds a plain pointer to the local client. The client is declared first, so it
    // is destroyed after the package and the pointer stays valid throughout the sending.
    pacote.JsonConnection = &cliente;
    json::Value vazio = json::Value::object();
    TwsTalvery::EnviaPacotePor(dmp_, pacote, kRotinaMonitoramento, kFuncaoMonitoramento, vazio,
                               true, true);
}

// Checks the installation, sets the server for the chosen mode and runs the matching loop, whose
// return value is the exit code. Modes that break out of the switch share the scheduler at the
// end; config and sales return from inside it.
int executarModo(Aplicacao& app, const LinhaComando& linha) {
    Tdmp& d = app.dmp();
    auto& con = d.JsonConnection1;
    // A refused installation is a failure the service manager reports, not a restart: every
    // start would be refused alike.
    if (const std::optional<std::string> motivo = app.recusaDoInicio(linha.modo)) {
        // The reason goes to the log and to stderr, so it is seen both in the service's own file
        // and by whoever launched the process. The distinct exit code lets the service manager
        // tell this from an ordinary failure.
        const std::string texto = "Início recusado: " + *motivo;
        d.logRetorno(texto);
        std::fprintf(stderr, "talvery-sync: %s\n", texto.c_str());
        return kSaidaInstalacaoRecusada;
    }
    switch (linha.modo) {
        case ModoInicio::config:
            return configurar(app);
        case ModoInicio::vendas: {
            // Sales run against the remote service unless debug is given, which switches to the
            // local one. The local address is then read from the installation, with the test
            // address passed in.
            con.Servico = cloud::TServidor::servicoRemoto;
            if (linha.debug) {
                con.Servico = cloud::TServidor::servicoLocal;
                con.Local = LerUrlServidor(d.paths(), kEnderecoLocalTeste);
            }
            // Sales log lines are also printed to the console. The flush after each line makes it
            // appear at once even when stdout is a pipe or a file, where the C library would
            // otherwise hold it in a buffer.
            d.log().setJanelaVendas([](const std::string& t) {
                std::printf("%s\n", t.c_str());
                std::fflush(stdout);
            });
            // Without a cycle count on the command line this loop gets a fixed default, while the
            // scheduler below receives the optional as it is and decides for itself what an absent
            // count means.
            return executarVendas(app.colaboradores(), app.fimCiclo(),
                                  linha.ciclos.value_or(kCiclosVendasPadrao), d.PararIntegracao);
        }
        case ModoInicio::gui:
            con.Servico = cloud::TServidor::servicoRemoto;
            break;
        // This mode takes the test address directly and does not consult the installation's files,
        // unlike the debug form of the sales mode.
        case ModoInicio::guiLocal:
            con.Servico = cloud::TServidor::servicoLocal;
            con.Local = kEnderecoLocalTeste;
            break;
        case ModoInicio::homologacao:
            con.Servico = cloud::TServidor::servicoRemoto;
            // The homologation key replaces the address only when present; without it the one set
            // by the constructor stays in use.
            if (auto url = app.instalacao().find(kChaveServidorHomologacao)) con.Servidor = *url;
            break;
        default:
            app.lerConfiguracaoServico();
            break;
    }
    // The main-thread queue goes to this loop only, which is where completions handed over through
    // con.Sincronizar get their turn between pieces of the cycle's work.
    return executarAgendador(app.colaboradores(), app.fimCiclo(), app.filaPrincipal(),
                             linha.ciclos);
}

}  // namespace talvery::app
