// The "not available" entries of the steps and the cycle's ordered list of steps.
#include "sync/steps.hpp"

#include <type_traits>

namespace talvery::sync {

// Fills the step table with placeholders and turns it into the sequence a cycle runs.
// unavailableSteps walks the table through forEachStep and gives each entry a function that logs
// the text built here, so AtualizaBanco logs "AtualizaBanco não disponível". Real steps then
// overwrite entries of that table, and cycleSteps wraps the cycle's entries as argument-free calls
// that refer back to it.
std::string unavailableText(std::string_view name) {
    std::string texto(name);
    texto += " não disponível";
    return texto;
}

Steps unavailableSteps(StepLog log) {
    Steps s;
    // Capturing log by reference is enough here, because forEachStep finishes before this function
    // returns.
    forEachStep(s, [&log](std::string_view name, auto& entry) {
        using Entry = std::remove_reference_t<decltype(entry)>;
        // Each entry owns a copy of log and its finished text, so it stays callable after both the
        // visit and this function have ended. The generic parameter pack lets one lambda fit every
        // signature: no argument, int, bool, a string, or an id with Tmd5.
        entry = [log, texto = unavailableText(name)](auto&&...) {
            // An empty log is accepted: the step then does nothing at all, where calling an empty
            // std::function would throw.
            if (log) log(texto);
            // DownloadStep is the one entry type that needs a result. For the others the return is
            // discarded at compile time and the lambda yields void.
            if constexpr (std::is_same_v<Entry, DownloadStep>) return false;
        };
    });
    return s;
}

std::vector<CycleStep> cycleSteps(Steps& s) {
    auto plain = [](std::string_view name, Step& step) {
        // The capture refers to the entry inside s, not to a copy, so a step replaced in s after
        // the list is built is the one that runs.
        return CycleStep{name, [&step] { step(); }};
    };
    // Position in this list is execution order. Adding or removing a row changes its length, so
    // kCycleStepCount must change with it.
    std::vector<CycleStep> ordem{
        plain("AtualizaVersoesSistemas", s.AtualizaVersoesSistemas),
        plain("ConfiguracoesIniciais", s.ConfiguracoesIniciais),
        plain("EnviarPdvCodigoSatEquipamento", s.EnviarPdvCodigoSatEquipamento),
        plain("EnviarConfigPista", s.EnviarConfigPista),
        plain("BuscaDeParaTabelas", s.BuscaDeParaTabelas),
        plain("IncluirNotaEmpenho", s.IncluirNotaEmpenho),
        plain("IncluirRegistrosWeb", s.IncluirRegistrosWeb),
        plain("GetTurno", s.GetTurno),
        plain("IncluirEmprestimo", s.IncluirEmprestimo),
        plain("IncluirValeFuncionario", s.IncluirValeFuncionario),
        plain("IncluirVale", s.IncluirVale),
        plain("EnviarPrePago", s.EnviarPrePago),
        plain("AtualizaListaNegra", s.AtualizaListaNegra),
        plain("AtualizaBandeiraTef", s.AtualizaBandeiraTef),
        plain("AtualizaMultiplicadorBico", s.AtualizaMultiplicadorBico),
        plain("AtualizaSenhaFuncionario", s.AtualizaSenhaFuncionario),
        plain("SincronizaAbastecimento", s.SincronizaAbastecimento),
        plain("ConfirmarNotaSaidaEnviada", s.ConfirmarNotaSaidaEnviada),
        CycleStep{"IncluiVenda", [&s] { s.IncluiVenda(kPacoteVendasCiclo); }},
        plain("EnviarNfce", s.EnviarNfce),
        CycleStep{"EnviarSat", [&s] { s.EnviarSat(kEnvioIndividualCiclo); }},
        plain("SincronizarChequeTroco", s.SincronizarChequeTroco),
        plain("EnviarTrocaValores", s.EnviarTrocaValores),
        plain("SincronizaDescontinuidade", s.SincronizaDescontinuidade),
        plain("SincronizaSubstituicoes", s.SincronizaSubstituicoes),
        plain("SincronizaCaixaTanqueMedida", s.SincronizaCaixaTanqueMedida),
        plain("AtualizaCartoes", s.AtualizaCartoes),
        plain("IncluirCartoes", s.IncluirCartoes),
        plain("EnviarAssinaturaFinanceiro", s.EnviarAssinaturaFinanceiro),
        plain("CaixaAtualizaNotasPendentes", s.CaixaAtualizaNotasPendentes),
        plain("EnviarAvaliacao", s.EnviarAvaliacao),
        plain("AtualizaSaldoDescontoIntegracao", s.AtualizaSaldoDescontoIntegracao),
        plain("EnviaAfericao", s.EnviaAfericao),
        plain("EnviarOperacaoesPdv", s.EnviarOperacaoesPdv),
        plain("EnviaDocumentosPista", s.EnviaDocumentosPista),
        plain("EnviaSaqueCofre", s.EnviaSaqueCofre),
        plain("EnviaFechamentoCaixa", s.EnviaFechamentoCaixa),
        plain("EnviarEquipamentoSat", s.EnviarEquipamentoSat),
        plain("EnviarTrevonWeb", s.EnviarTrevonWeb),
        plain("EnviarConcentrador", s.EnviarConcentrador),
        plain("EnviarBicoAlteracao", s.EnviarBicoAlteracao),
        plain("EnviarSistemaDispositivo", s.EnviarSistemaDispositivo),
        plain("PrazoFidelidade", s.PrazoFidelidade),
    };
    return ordem;
}

}  // namespace talvery::sync
