// The entries of one service cycle in the order the running program calls them: the login's
// partner steps, the version mirror, the initial-configuration sequence, the walk's per-record
// steps in the walk's order (ADM twice, ECF without a step), the printer and price uploads, then
// the rest of the cycle.
#pragma once

#include <string_view>

namespace talvery::app::test {

// The entries that run others, in their places of the cycle.
inline constexpr std::string_view kSequenciaInicial = "ConfiguracoesIniciais";
inline constexpr std::string_view kVarredura = "BuscaDeParaTabelas";
inline constexpr std::string_view kRegistrosWeb = "IncluirRegistrosWeb";

struct EntradaDoCiclo {
    std::string_view nome;
    // The entry that runs this one in this place; empty for the cycle itself.
    std::string_view dentroDe = {};
    // A per-record step of the walk, called with a record's identifier and its operation.
    bool porRegistro = false;
    // The arguments the cycle itself gives the entry, as the recording steps write them.
    std::string_view argumentos = {};
};

inline constexpr EntradaDoCiclo kOrdemDoCiclo[] = {
    // The login's partner steps.
    {"AtualizaDadosScanntech"},
    {"AtualizarCodigoTickeLog"},
    // The cycle: the version mirror with its update check.
    {"AtualizaVersoesSistemas"},
    // The initial-configuration sequence.
    {"DefineTamanhoCampoCliente", kSequenciaInicial},
    {"AtualizarTabelaCaixa", kSequenciaInicial},
    {"AtualizarTabelaFechaBomba", kSequenciaInicial},
    {"AtualizaSequenciaVenda", kSequenciaInicial},
    {"AtualizaSequenciaNfce", kSequenciaInicial},
    {"AtualizaSequenciaAbastecimento", kSequenciaInicial},
    {"AtualizarTabelaCidade", kSequenciaInicial},
    {"AtualizaImpostoNcm", kSequenciaInicial},
    {"AtualizaANP", kSequenciaInicial},
    {"AtualizaBanco", kSequenciaInicial},
    {"AtualizaSequenciaValeFuncionario", kSequenciaInicial},
    {"AtualizaSequenciaValeCliente", kSequenciaInicial},
    {"AtualizaSequenciaSangria", kSequenciaInicial},
    {"AtualizaSatEquipamento", kSequenciaInicial},
    {"AtualizaConta", kSequenciaInicial},
    {"AtualizaCartaoAfericao", kSequenciaInicial},
    {"AtualizaSequenciaCaixaTanqueMedida", kSequenciaInicial},
    {"AtualizaMedidorTanque", kSequenciaInicial},
    {"EnviarFalhaIntegracao", kSequenciaInicial},
    {"AtualizaConcentrador", kSequenciaInicial},
    {"AtualizaPlanoContaTransacao", kSequenciaInicial},
    {"AtualizaTributIcmsInfComp", kSequenciaInicial},
    {"AtualizaCbsIbsClasTribut", kSequenciaInicial},
    {"VerificaTabelaPrecoUnidadeNegocio", kSequenciaInicial},
    {"ParametrosSefaz", kSequenciaInicial},
    {"TributoCfop", kSequenciaInicial},
    {"EnviarPdvCodigoSatEquipamento"},
    {"EnviarConfigPista"},
    // The change-detection walk: its tables in order, with the price, card-price and driver
    // steps after the nozzles.
    {"consultar_comanda", kVarredura, true},
    {"consultar_complementos", kVarredura, true},
    {"consultar_observacoes_preparo", kVarredura, true},
    {"consultar_cupom_desconto", kVarredura, true},
    {"administradora_consultar_item", kVarredura, true},
    {"plano_conta_gerencial_consultar_item", kVarredura, true},
    {"centro_custo_consultar_item", kVarredura, true},
    {"estoque_consultar_item", kVarredura, true},
    {"grupo_consultar_item", kVarredura, true},
    {"produto_consultar_item", kVarredura, true},
    {"pdv_consultar_item", kVarredura, true},
    {"funcionario_consultar_item", kVarredura, true},
    {"prazo_consultar_item", kVarredura, true},
    {"tanque_consultar_item", kVarredura, true},
    {"bico_consultar_item", kVarredura, true},
    {"administradora_consultar_item", kVarredura, true},
    {"InlcuirAlteraPreco", kVarredura},
    {"AtualizaCartoesPreco", kVarredura},
    {"AtualizaMotorista", kVarredura},
    {"cliente_consultar_item", kVarredura, true},
    {"premiacao_acumulada_item_consultar_item", kVarredura, true},
    {"cliente_premiacao_acumulada_consultar_item", kVarredura, true},
    {"premiacao_acumulada_consultar_item", kVarredura, true},
    {"tabelaPreco_consultar_item", kVarredura, true},
    {"pos_consultar_item", kVarredura, true},
    {"consultar_produto_localizacao", kVarredura, true},
    {"consultar_produto_localizacao_item", kVarredura, true},
    {"consultar_cfop", kVarredura, true},
    {"consultar_impressora_disparo", kVarredura, true},
    {"Promocao", kVarredura, true},
    {"consultar_fidelidade", kVarredura, true},
    {"consulta_fornecedor", kVarredura, true},
    {"controle_estacionamento_consultar_item", kVarredura, true},
    {"IncluirNotaEmpenho"},
    // The printer upload, then the price changes both ways.
    {"IncluirEcf", kRegistrosWeb},
    {"EnviarTrocaDePrecos", kRegistrosWeb},
    {"InlcuirAlteraPreco", kRegistrosWeb},
    // The rest of the cycle.
    {"GetTurno"},
    {"IncluirEmprestimo"},
    {"IncluirValeFuncionario"},
    {"IncluirVale"},
    {"EnviarPrePago"},
    {"AtualizaListaNegra"},
    {"AtualizaBandeiraTef"},
    {"AtualizaMultiplicadorBico"},
    {"AtualizaSenhaFuncionario"},
    {"SincronizaAbastecimento"},
    {"ConfirmarNotaSaidaEnviada"},
    // The first batch of the growing sales upload.
    {"IncluiVenda", {}, false, "(10)"},
    {"EnviarNfce"},
    // Not the sales-only run.
    {"EnviarSat", {}, false, "(false)"},
    {"SincronizarChequeTroco"},
    {"EnviarTrocaValores"},
    {"SincronizaDescontinuidade"},
    {"SincronizaSubstituicoes"},
    {"SincronizaCaixaTanqueMedida"},
    {"AtualizaCartoes"},
    {"IncluirCartoes"},
    {"EnviarAssinaturaFinanceiro"},
    {"CaixaAtualizaNotasPendentes"},
    {"EnviarAvaliacao"},
    {"AtualizaSaldoDescontoIntegracao"},
    {"EnviaAfericao"},
    {"EnviarOperacaoesPdv"},
    {"EnviaDocumentosPista"},
    {"EnviaSaqueCofre"},
    {"EnviaFechamentoCaixa"},
    {"EnviarEquipamentoSat"},
    {"EnviarTrevonWeb"},
    {"EnviarConcentrador"},
    {"EnviarBicoAlteracao"},
    {"EnviarSistemaDispositivo"},
    {"PrazoFidelidade"},
};

}  // namespace talvery::app::test
