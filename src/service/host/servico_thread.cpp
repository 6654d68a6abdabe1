// The scheduler, the watchdog, the cycle and the sales-only run.
#include "service/host/servico_thread.hpp"

#include <exception>
#include <utility>

#include "service/error_class.hpp"
#include "service/host/versao.hpp"

namespace talvery::service::host {

namespace {

// Whole units elapsed, rounded down, as the due-time rules count them.
template <class Unit>
typename Unit::rep inteiros(SteadyTime desde, SteadyTime ate) {
    // floor drops the started unit: 30.9 s counts as 30 seconds.
    return std::chrono::floor<Unit>(ate - desde).count();
}

constexpr std::string_view kFaixa = "####################";

}  // namespace

// `relogio_` is declared before `ticks_` and so is ready when the first reading is taken; valor is
// usable before any marcar.
FimCiclo::FimCiclo(SteadyClock relogio)
    : relogio_(std::move(relogio)), ticks_(relogio_().time_since_epoch().count()) {}

void FimCiclo::marcar() noexcept { ticks_.store(relogio_().time_since_epoch().count()); }

SteadyTime FimCiclo::valor() const noexcept {
    return SteadyTime(SteadyTime::duration(ticks_.load()));
}

TServicoThread::TServicoThread(ServicoColaboradores& colaboradores, FimCiclo& fimCiclo,
                               Sincronizar sincronizar)
    : c_(colaboradores), fimCiclo_(fimCiclo), sincronizar_(std::move(sincronizar)) {
    // Marked before the watchdog starts, so that it counts from now and not from the end of an
    // earlier run.
    fimCiclo_.marcar();
    caminhos_ = c_.CarregarCaminhos();
    // The one collaborator that may be left empty; the others are called without a test.
    if (c_.iniciarMonitoramento) c_.iniciarMonitoramento();
}

Verificacao TServicoThread::verificar() {
    // The interval must be exceeded in whole seconds: with 30, a poll at 30.9 s still waits and
    // one at 31 s is due.
    if (inteiros<std::chrono::seconds>(fimCiclo_.valor(), fimCiclo_.agora()) <=
        intervalo_.count()) {
        return Verificacao::aguardando;
    }
    Verificacao feito = Verificacao::ciclo;
    // Ten cycles leave the count at 10, so the next due time comes here and runs no cycle.
    if (execucoes_ == kCiclosPorProcesso) {
        c_.LimparLogsAntigos();
        c_.ApagarTmp();
        c_.ApagaProcessos();
        feito = Verificacao::reinicio;
    } else {
        c_.logRetorno("Inicia Thread");
        ++execucoes_;
        // Blocks until the cycle has returned. Executa marks the end time, from which the next
        // interval is counted.
        sincronizar_([this] { Executa(); });
    }
    // Asked again at each due time, so the one-second first interval holds only until the first
    // cycle.
    intervalo_ = c_.servicoRemoto() ? kIntervaloRemoto : kIntervaloLocal;
    return feito;
}

void TServicoThread::Execute(std::stop_token parar, const Sleeper& dormir,
                             std::optional<int> limiteCiclos) {
    c_.logRetorno("ServicoThread Execute");
    while (!parar.stop_requested()) {
        if (verificar() == Verificacao::reinicio) return;
        // Checked after the poll, so a limit of 3 returns right after the third cycle without
        // another sleep. A limit above 10 is not reached, as the restart comes first.
        if (limiteCiclos && execucoes_ >= *limiteCiclos) return;
        dormir(kIntervaloVerificacao);
    }
}

void TServicoThread::Executa() {
    c_.lerPerfilServidor();
    c_.definirFormatos();
    c_.logRetorno("Inicio Interação - Versao: " + std::string(kVersao));
    try {
        for (const std::string& linha : caminhos_) {
            double inicio = c_.agora();
            // The mark may stand anywhere in the line. IntegrarVendas walks the whole list itself
            // from the first line, and the lines after this one are left out of the cycle.
            if (linha.find(kMarcaSomenteVendas) != std::string::npos) {
                IntegrarVendas(kCiclosVendasServico, true);
                break;
            }
            if (linha.empty()) continue;
            c_.ConectarBanco(linha);
            if (!c_.BuscaToken(inicio)) continue;
            for (const sync::CycleStep& passo : sync::cycleSteps(c_.passos)) passo.call();
            c_.AtualizaStatus(false);
            c_.desconectar();
            // Reached only when all the steps have returned. A step that throws leaves the loop,
            // so the remaining lines are not run either.
            c_.AtualizaInicioIntegracao(inicio);
        }
        c_.logRetorno("Fim Volta Para a Thread");
        fimCiclo_.marcar();
    } catch (const std::exception& erro) {
        // Outside the sales-only run the error log has already ended the process.
        c_.logErroRetorno(NomeClasseErro(erro) + " Erro: " + erro.what());
        c_.ApagaProcessos();
        // Matters where ApagaProcessos returns: without a new end time the next poll would be due
        // at once.
        fimCiclo_.marcar();
    }
}

void TServicoThread::IntegrarVendas(int piCiclos, bool pbServico) {
    c_.iniciarIntegracaoVendas();
    c_.lerPerfilServidor();
    c_.definirFormatos();
    c_.logRetorno("Inicio IntegracaoVendas - Versao: " + std::string(kVersao));

    // Runs once on each way out: normal end, interruption or exception.
    const auto fechamento = [&] {
        c_.ExecQry(std::string(kSqlErroVendasFim));
        c_.LogIntegracaoVendas(std::string(kFaixa) + " Encerrada IntegracaoVendas " +
                               std::string(kFaixa));
        if (pbServico) c_.ApagaProcessos();
    };

    try {
        bool interrompida = false;
        for (std::size_t i = 0; i < caminhos_.size() && !interrompida; ++i) {
            const std::string& linha = caminhos_[i];
            if (linha.empty()) continue;
            c_.ConectarBanco(linha);
            if (i == 0) c_.ExecQry(std::string(kSqlErroVendasAtivo));
            double inicio = c_.agora();
            if (!c_.BuscaToken(inicio)) continue;
            c_.passos.GetTurno();
            // The count is per connection line: two usable lines with `piCiclos` 10 make 20
            // cycles.
            for (int ciclo = 1; ciclo <= piCiclos; ++ciclo) {
                // Looked at only between cycles, so a started cycle is completed.
                if (c_.PararIntegracaoVendas()) {
                    interrompida = true;
                    break;
                }
                c_.LogIntegracaoVendas(std::string(kFaixa) + " Iniciando ciclo: " +
                                       std::to_string(ciclo) + " " + std::string(kFaixa));
                c_.passos.IncluiVenda(kPacoteVendasSomenteVendas);
                c_.passos.EnviarNfce();
                c_.passos.EnviarSat(kEnvioIndividualSomenteVendas);
            }
            // The inner break left only the cycle loop. An interrupted run skips the status
            // update, the disconnect and the marking of the end time, and goes straight to the
            // closing part.
            if (interrompida) break;
            c_.AtualizaStatus(false);
            c_.desconectar();
        }
        if (!interrompida) {
            c_.logRetorno("Fim Volta Para a Thread - IntegracaoVendas");
            fimCiclo_.marcar();
        }
    } catch (...) {
        fechamento();
        throw;
    }
    fechamento();
}

TServicoMonitoramento::TServicoMonitoramento(const ServicoColaboradores& colaboradores,
                                             const FimCiclo& fimCiclo)
    : c_(colaboradores), fimCiclo_(fimCiclo) {}

bool TServicoMonitoramento::verificar() {
    // Unlike the scheduler's test, this one includes the limit: 19 min 59 s counts as 19 and
    // waits, while 20 min 0 s acts.
    if (inteiros<std::chrono::minutes>(fimCiclo_.valor(), fimCiclo_.agora()) <
        kTempoCicloTravado.count()) {
        return false;
    }
    // Caught here so that a failed report cannot keep the process from being ended below.
    try {
        c_.reportarCicloTravado();
    } catch (const std::exception& erro) {
        c_.logRetorno("RESET_REGISTROS_ALTERADOS: " + std::string(erro.what()));
    }
    c_.ApagaProcessos();
    return true;
}

void TServicoMonitoramento::Execute(std::stop_token parar, const Sleeper& dormir) {
    while (!parar.stop_requested()) {
        if (verificar()) return;
        dormir(kIntervaloVerificacao);
    }
}

}  // namespace talvery::service::host
