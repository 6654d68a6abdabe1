// The synchronisation steps as the cycle, the site login, the change-detection walk and the two
// sequences call them: one named entry each. A step not built yet is an explicit entry that logs
// that it is not available and does nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvery::sync {

// The operation the change-detection walk hands to a download step.
enum class Tmd5 {
    _INSERT = 0,  // the cloud holds a record the site lacks: fetch it and insert it
    _UPDATE = 1,  // the record's digest changed in the cloud: fetch it and update it
    _DELETE = 2,  // the cloud no longer holds the record: delete it locally
};

// A step with no arguments and no result (every step of the cycle but two, the sequences' steps).
using Step = std::function<void()>;
// A download step: the cloud identifier and the operation. The result is never set and never
// read by the walk; it is kept because the walk hands it on.
using DownloadStep = std::function<bool(int id, Tmd5 Tipo)>;
// A step of the site login: the business-unit reply text.
using LoginStep = std::function<void(const std::string& retorno)>;
// Where a missing step says so (the main data module's log in the service).
using StepLog = std::function<void(const std::string& linha)>;

// Every named step, each a function. Built by `unavailableSteps` and replaced entry by entry as
// the steps are built; tests use a recording fake.
struct Steps {
    // Steps of the cycle, in the order the cycle calls them (the two sequences included).
    Step AtualizaVersoesSistemas;
    Step ConfiguracoesIniciais;
    Step EnviarPdvCodigoSatEquipamento;
    Step EnviarConfigPista;
    Step BuscaDeParaTabelas;
    Step IncluirNotaEmpenho;
    Step IncluirRegistrosWeb;
    Step GetTurno;
    Step IncluirEmprestimo;
    Step IncluirValeFuncionario;
    Step IncluirVale;
    Step EnviarPrePago;
    Step AtualizaListaNegra;
    Step AtualizaBandeiraTef;
    Step AtualizaMultiplicadorBico;
    Step AtualizaSenhaFuncionario;
    Step SincronizaAbastecimento;
    Step ConfirmarNotaSaidaEnviada;
    std::function<void(int piPacoteVendas)> IncluiVenda;
    Step EnviarNfce;
    std::function<void(bool pbEnvioIndividual)> EnviarSat;
    Step SincronizarChequeTroco;
    Step EnviarTrocaValores;
    Step SincronizaDescontinuidade;
    Step SincronizaSubstituicoes;
    Step SincronizaCaixaTanqueMedida;
    Step AtualizaCartoes;
    Step IncluirCartoes;
    Step EnviarAssinaturaFinanceiro;
    Step CaixaAtualizaNotasPendentes;
    Step EnviarAvaliacao;
    Step AtualizaSaldoDescontoIntegracao;
    Step EnviaAfericao;
    Step EnviarOperacaoesPdv;
    Step EnviaDocumentosPista;
    Step EnviaSaqueCofre;
    Step EnviaFechamentoCaixa;
    Step EnviarEquipamentoSat;
    Step EnviarTrevonWeb;
    Step EnviarConcentrador;
    Step EnviarBicoAlteracao;
    Step EnviarSistemaDispositivo;
    Step PrazoFidelidade;

    // Steps of the site login.
    LoginStep AtualizaDadosScanntech;
    LoginStep AtualizarCodigoTickeLog;

    // Steps of the master-data sequence between its walks.
    Step InlcuirAlteraPreco;
    Step AtualizaCartoesPreco;
    Step AtualizaMotorista;

    // Steps of the initial-configuration sequence, in its order.
    Step DefineTamanhoCampoCliente;
    Step AtualizarTabelaCaixa;
    Step AtualizarTabelaFechaBomba;
    Step AtualizaSequenciaVenda;
    Step AtualizaSequenciaNfce;
    Step AtualizaSequenciaAbastecimento;
    Step AtualizarTabelaCidade;
    Step AtualizaImpostoNcm;
    Step AtualizaANP;
    Step AtualizaBanco;
    Step AtualizaSequenciaValeFuncionario;
    Step AtualizaSequenciaValeCliente;
    Step AtualizaSequenciaSangria;
    Step AtualizaSatEquipamento;
    Step AtualizaConta;
    Step AtualizaCartaoAfericao;
    Step AtualizaSequenciaCaixaTanqueMedida;
    Step AtualizaMedidorTanque;
    Step EnviarFalhaIntegracao;
    Step AtualizaConcentrador;
    Step AtualizaPlanoContaTransacao;
    Step AtualizaTributIcmsInfComp;
    Step AtualizaCbsIbsClasTribut;
    Step VerificaTabelaPrecoUnidadeNegocio;
    Step ParametrosSefaz;
    Step TributoCfop;

    // Download steps of the change-detection walk, one per walked table (the walk's own table
    // maps each table to its step).
    DownloadStep administradora_consultar_item;
    DownloadStep bico_consultar_item;
    DownloadStep cliente_consultar_item;
    DownloadStep funcionario_consultar_item;
    DownloadStep grupo_consultar_item;
    DownloadStep pdv_consultar_item;
    DownloadStep prazo_consultar_item;
    DownloadStep produto_consultar_item;
    DownloadStep tanque_consultar_item;
    DownloadStep tabelaPreco_consultar_item;
    DownloadStep centro_custo_consultar_item;
    DownloadStep estoque_consultar_item;
    DownloadStep plano_conta_gerencial_consultar_item;
    DownloadStep premiacao_acumulada_consultar_item;
    DownloadStep cliente_premiacao_acumulada_consultar_item;
    DownloadStep premiacao_acumulada_item_consultar_item;
    DownloadStep pos_consultar_item;
    DownloadStep consultar_produto_localizacao;
    DownloadStep consultar_produto_localizacao_item;
    DownloadStep consultar_cfop;
    DownloadStep consultar_comanda;
    DownloadStep consultar_complementos;
    DownloadStep consultar_observacoes_preparo;
    DownloadStep consultar_impressora_disparo;
    DownloadStep consultar_cupom_desconto;
    DownloadStep Promocao;
    DownloadStep consultar_fidelidade;
    DownloadStep consulta_fornecedor;
    DownloadStep controle_estacionamento_consultar_item;
};

// Arguments the cycle passes to its two steps that take one.
inline constexpr int kPacoteVendasCiclo = 10;
inline constexpr bool kEnvioIndividualCiclo = false;
// How many steps one line of the cycle runs.
inline constexpr std::size_t kCycleStepCount = 43;

// The visitor sees every entry with its name, in declaration order; the one list of names.
// `F` is called as f(std::string_view name, Entry& entry) for each entry's std::function type.
template <typename S, typename F>
void forEachStep(S& s, F&& f);

// Every entry logs "<name> não disponível" through `log` and does nothing (a download step
// answers false).
Steps unavailableSteps(StepLog log);

// The text a missing step logs.
std::string unavailableText(std::string_view name);

// A cycle step with its name, ready to call with the cycle's arguments.
struct CycleStep {
    std::string_view name;
    std::function<void()> call;
};

// The cycle's 43 steps of one connection line, in order, bound to `s` (which must outlive the
// result): IncluiVenda with 10 sales per packet, EnviarSat with one packet for all.
std::vector<CycleStep> cycleSteps(Steps& s);

}  // namespace talvery::sync

#include "sync/steps_visit.hpp"
