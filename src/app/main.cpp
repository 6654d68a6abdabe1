// talvery-sync: the synchronisation service of a site's database with the cloud. Reads the
// command line, builds the one main data module and the host's collaborators, runs the mode.
// First: it renames a constant that two framework headers both declare (see the header).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "framework/cloud/json_pacote.hpp"
#include "framework/core/datetime.hpp"
#include "framework/persistence/local_context.hpp"
#include "service/connections.hpp"
#include "service/dm_principal.hpp"
#include "service/host/execucao.hpp"
#include "service/host/modos.hpp"
#include "service/host/versao.hpp"
#include "service/install_settings.hpp"
#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/integration/depara.hpp"
#include "service/integration/envio_pacote.hpp"
#include "service/integration/login.hpp"
#include "service/integration/sequencias.hpp"
#include "service/settings.hpp"
#include "sync/steps.hpp"

#if __has_include("service/configurator/configurator_window.hpp")
#include "service/configurator/configurator_window.hpp"
#define TALVERY_HAS_CONFIGURATOR 1
#endif

namespace {

using namespace talvery;
using namespace talvery::service;
using namespace talvery::service::host;

// Installation settings of the cloud addresses; when absent the client's defaults stay.
constexpr std::string_view kChaveServidorProducao = "cloud_production_url";
constexpr std::string_view kChaveServidorHomologacao = "cloud_staging_url";
constexpr std::string_view kRotinaMonitoramento = "TALVERY_PDV";
constexpr std::string_view kFuncaoMonitoramento = "RESET_REGISTROS_ALTERADOS";
constexpr std::string_view kPacoteVazio = "{}";

double agoraDiasDesde1899() {
    const auto agora = std::chrono::floor<std::chrono::milliseconds>(localNow());
    const auto dia = std::chrono::floor<std::chrono::days>(agora);
    const std::chrono::year_month_day ymd{dia};
    const std::chrono::hh_mm_ss hora{agora - dia};
    return encodeDateTime(DateTimeParts{int(ymd.year()), int(unsigned(ymd.month())),
                                        int(unsigned(ymd.day())), int(hora.hours().count()),
                                        int(hora.minutes().count()), int(hora.seconds().count()),
                                        int(hora.subseconds().count())});
}

// The composition root: owns the main data module, the steps, the collaborators of the host
// and the watchdog threads.
class Aplicacao {
  public:
    explicit Aplicacao(const std::filesystem::path& raiz)
        : dmp_(Paths(raiz)), fimCiclo_([] { return std::chrono::steady_clock::now(); }) {
        if (auto instalacao = lerInstalacao()) instalacao_ = std::move(*instalacao);
        if (auto url = instalacao_.find(kChaveServidorProducao))
            dmp_.JsonConnection1.Servidor = *url;
        // The generic data access works on the main data module's connection and log.
        persistence::LocalContext::install(dmp_.Conect,
                                           [this](std::string_view t) { dmp_.logRetorno(t); });
        ligarColaboradores();
    }

    ~Aplicacao() {
        for (auto& t : monitores_) t.request_stop();
        persistence::LocalContext::clear();
    }

    Tdmp& dmp() { return dmp_; }
    const InstallSettings& instalacao() const { return instalacao_; }
    ServicoColaboradores& colaboradores() { return c_; }
    FimCiclo& fimCiclo() { return fimCiclo_; }

  private:
    std::optional<InstallSettings> lerInstalacao() {
        try {
            return InstallSettings::load(InstallSettings::defaultFile(dmp_.paths()));
        } catch (const std::exception& erro) {
            dmp_.logRetorno(erro.what());
            return std::nullopt;
        }
    }

    void ligarColaboradores() {
        Tdmp& d = dmp_;
        const auto log = [&d](std::string_view t) { d.logRetorno(t); };
        c_.logRetorno = log;
        c_.CarregarCaminhos = [&d] { return CarregarCaminhos(d.paths()); };
        c_.lerPerfilServidor = [&d] {
            d.JsonConnection1.Token.servidor_perfil = LerPerfilServidor(d);
        };
        c_.definirFormatos = [] { applyCycleFormatSettings(); };
        c_.ConectarBanco = [this](const std::string& linha) {
            const DatabasePasswordSettings senhas = databasePasswordSettings(instalacao_);
            ConectarBanco(dmp_, senhas, linha);
        };
        c_.agora = agoraDiasDesde1899;
        c_.BuscaToken = [&d](double& inicio) {
            TDateTime data(inicio);
            const bool ok = TwsTalvery::BuscaToken(d, data);
            inicio = data.days();
            return ok;
        };
        c_.passos = sync::unavailableSteps([&d](const std::string& t) { d.logRetorno(t); });
        TwsTalvery::instalarSequencias(c_.passos, d, depara_);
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
            d.Conect.exec(sql);
        };
        c_.PararIntegracaoVendas = [&d] { return d.PararIntegracaoVendas(); };
        c_.LogIntegracaoVendas = [&d](const std::string& t) { d.log().LogIntegracaoVendas(t); };
        c_.iniciarIntegracaoVendas = [&d] { iniciarVendas(d); };
        c_.servicoRemoto = [&d] {
            return d.JsonConnection1.Servico == cloud::TServidor::servicoRemoto;
        };
        c_.reportarCicloTravado = [this] { reportarTravamento(); };
        c_.iniciarMonitoramento = [this] {
            monitores_.emplace_back([this](std::stop_token parar) {
                TServicoMonitoramento(c_, fimCiclo_)
                    .Execute(parar,
                             [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); });
            });
        };
    }

    static void iniciarVendas(Tdmp& d) {
        d.log().iniciarIntegracaoVendas();
        const auto arquivo = d.log().root() / kVendasFileName;
        std::error_code ec;
        if (!std::filesystem::exists(arquivo, ec)) return;
        const DateTimeParts p = decodeDateTime(agoraDiasDesde1899());
        char carimbo[32];
        std::snprintf(carimbo, sizeof carimbo, "%04d_%02d_%02d_%02d_%02d_%02d", p.year, p.month,
                      p.day, p.hour, p.minute, p.second);
        std::filesystem::rename(
            arquivo, d.log().root() / ("IntegracaoVendas_bkp_" + std::string(carimbo) + ".txt"),
            ec);
    }

    // The watchdog's report goes through a client of its own: the stalled cycle may be inside
    // the main one.
    void reportarTravamento() {
        cloud::TJsonConnection cliente([this](std::string_view t) { dmp_.logRetorno(t); });
        cliente.Servidor = dmp_.JsonConnection1.Servidor;
        cliente.Local = dmp_.JsonConnection1.Local;
        cliente.Servico = dmp_.JsonConnection1.Servico;
        cliente.Token = dmp_.JsonConnection1.Token;
        cloud::TPacoteJson pacote("pjMonitoramento");
        pacote.JsonConnection = &cliente;
        pacote.Rotina = kRotinaMonitoramento;
        pacote.Funcao = kFuncaoMonitoramento;
        pacote.Pacote = kPacoteVazio;
        dmp_.logRetorno("Rotina: " + pacote.Rotina + " Funcao: " + pacote.Funcao +
                        " Pacote: " + pacote.Pacote);
        pacote.Enviar();
        dmp_.logRetorno("Retorno: " + pacote.retorno);
    }

    Tdmp dmp_;
    TwsTalvery::Tdm_depara depara_{&dmp_.JsonConnection1};
    InstallSettings instalacao_;
    FimCiclo fimCiclo_;
    ServicoColaboradores c_;
    std::vector<std::jthread> monitores_;
};

int configurar(Aplicacao& app) {
#ifdef TALVERY_HAS_CONFIGURATOR
    ConfiguradorAmbiente ambiente;
    ambiente.paths = app.dmp().paths();
    ambiente.senhas = databasePasswordSettings(app.instalacao());
    ambiente.logErroRetorno = [&app](const std::string& t) { app.dmp().logErroRetorno(t); };
    return runConfigurator(std::move(ambiente));
#else
    (void)app;
    std::fputs("talvery-sync: the configurator is not available yet\n", stderr);
    return EXIT_FAILURE;
#endif
}

// The settings file decides the cloud address and mode of the service.
void lerConfiguracaoServico(Tdmp& d) {
    auto& con = d.JsonConnection1;
    const std::string url = LerUrlServidor(d.paths(), con.Servidor);
    if (url != con.Servidor) {
        con.Servidor = url;
        d.logRetorno("Inicializacao Vintora: URL ip.ini -> " + con.Servidor);
    } else {
        d.logRetorno("Inicializacao Vintora: URL padrao");
    }
    if (LerTipoServico(d.paths()) == kServicoLocal) {
        d.logRetorno("Inicializacao Vintora: Serviço LOCAL");
        con.Servico = cloud::TServidor::servicoLocal;
        con.Local = LerUrlServidor(d.paths(), con.Local);
    } else {
        d.logRetorno("Inicializacao Vintora: Serviço REMOTO");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const LinhaComando linha = lerLinhaComando(std::vector<std::string>(argv + 1, argv + argc));
    if (linha.modo == ModoInicio::versao) {
        std::printf("%s\n", std::string(kVersao).c_str());
        return EXIT_SUCCESS;
    }
    if (linha.modo == ModoInicio::ajuda) {
        std::fputs(textoAjuda().c_str(), stdout);
        return EXIT_SUCCESS;
    }
    if (!linha.erro.empty()) {
        std::fprintf(stderr, "talvery-sync: %s\n", linha.erro.c_str());
        return EXIT_FAILURE;
    }

    try {
        Aplicacao app(linha.raiz);
        Tdmp& d = app.dmp();
        auto& con = d.JsonConnection1;
        switch (linha.modo) {
            case ModoInicio::config:
                return configurar(app);
            case ModoInicio::vendas: {
                con.Servico = cloud::TServidor::servicoRemoto;
                if (linha.debug) {
                    con.Servico = cloud::TServidor::servicoLocal;
                    con.Local = LerUrlServidor(d.paths(), kEnderecoLocalTeste);
                }
                d.log().setJanelaVendas([](const std::string& t) {
                    std::printf("%s\n", t.c_str());
                    std::fflush(stdout);
                });
                return executarVendas(app.colaboradores(), app.fimCiclo(),
                                      linha.ciclos.value_or(kCiclosVendasPadrao),
                                      d.PararIntegracao);
            }
            case ModoInicio::gui:
                con.Servico = cloud::TServidor::servicoRemoto;
                break;
            case ModoInicio::guiLocal:
                con.Servico = cloud::TServidor::servicoLocal;
                con.Local = kEnderecoLocalTeste;
                break;
            case ModoInicio::homologacao:
                con.Servico = cloud::TServidor::servicoRemoto;
                if (auto url = app.instalacao().find(kChaveServidorHomologacao))
                    con.Servidor = *url;
                break;
            default:
                lerConfiguracaoServico(d);
                break;
        }
        return executarAgendador(app.colaboradores(), app.fimCiclo(), linha.ciclos);
    } catch (const ProcessEnded& fim) {
        return fim.exitCode;
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "talvery-sync: %s\n", erro.what());
        return EXIT_FAILURE;
    }
}
