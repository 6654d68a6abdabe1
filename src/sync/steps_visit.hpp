// The one list of the steps' names, in declaration order (kept beside steps.hpp).
#pragma once

#include <string_view>

namespace talvery::sync {

// Hands a visitor the name and a modifiable reference of each entry in a Steps object, one call
// after another, so that code such as unavailableSteps can treat the whole table uniformly. Since
// the entries have five different std::function types, the visitor must be generic, usually with
// an auto& parameter. A field added to Steps needs a line here too: without it unavailableSteps
// would leave that entry empty, and calling an empty std::function throws std::bad_function_call.
// The visitor is called by name and never forwarded, because the same object serves every call and
// keeps its state between them.
template <typename S, typename F>
void forEachStep(S& s, F&& f) {
    // The first 43 calls cover the entries that cycleSteps also lists, in the same order. Each
    // name is written twice, as text and as member, and the compiler does not compare the two: a
    // mismatch would make a placeholder log another step's name. The names view string literals,
    // so a visitor may keep them after the visit.
    f(std::string_view{"AtualizaVersoesSistemas"}, s.AtualizaVersoesSistemas);
    f(std::string_view{"ConfiguracoesIniciais"}, s.ConfiguracoesIniciais);
    f(std::string_view{"EnviarPdvCodigoSatEquipamento"}, s.EnviarPdvCodigoSatEquipamento);
    f(std::string_view{"EnviarConfigPista"}, s.EnviarConfigPista);
    f(std::string_view{"BuscaDeParaTabelas"}, s.BuscaDeParaTabelas);
    f(std::string_view{"IncluirNotaEmpenho"}, s.IncluirNotaEmpenho);
    f(std::string_view{"IncluirRegistrosWeb"}, s.IncluirRegistrosWeb);
    f(std::string_view{"GetTurno"}, s.GetTurno);
    f(std::string_view{"IncluirEmprestimo"}, s.IncluirEmprestimo);
    f(std::string_view{"IncluirValeFuncionario"}, s.IncluirValeFuncionario);
    f(std::string_view{"IncluirVale"}, s.IncluirVale);
    f(std::string_view{"EnviarPrePago"}, s.EnviarPrePago);
    f(std::string_view{"AtualizaListaNegra"}, s.AtualizaListaNegra);
    f(std::string_view{"AtualizaBandeiraTef"}, s.AtualizaBandeiraTef);
    f(std::string_view{"AtualizaMultiplicadorBico"}, s.AtualizaMultiplicadorBico);
    f(std::string_view{"AtualizaSenhaFuncionario"}, s.AtualizaSenhaFuncionario);
    f(std::string_view{"SincronizaAbastecimento"}, s.SincronizaAbastecimento);
    f(std::string_view{"ConfirmarNotaSaidaEnviada"}, s.ConfirmarNotaSaidaEnviada);
    // The entry takes an int, so a visitor that accepts only Step& would not compile from here on.
    // The visitor receives the function itself; the packet size is supplied by cycleSteps, which
    // calls it with 10.
    f(std::string_view{"IncluiVenda"}, s.IncluiVenda);
    f(std::string_view{"EnviarNfce"}, s.EnviarNfce);
    // Same case with a bool parameter: cycleSteps binds it to false, while the visit passes the
    // unbound function.
    f(std::string_view{"EnviarSat"}, s.EnviarSat);
    f(std::string_view{"SincronizarChequeTroco"}, s.SincronizarChequeTroco);
    f(std::string_view{"EnviarTrocaValores"}, s.EnviarTrocaValores);
    f(std::string_view{"SincronizaDescontinuidade"}, s.SincronizaDescontinuidade);
    f(std::string_view{"SincronizaSubstituicoes"}, s.SincronizaSubstituicoes);
    f(std::string_view{"SincronizaCaixaTanqueMedida"}, s.SincronizaCaixaTanqueMedida);
    f(std::string_view{"AtualizaCartoes"}, s.AtualizaCartoes);
    f(std::string_view{"IncluirCartoes"}, s.IncluirCartoes);
    f(std::string_view{"EnviarAssinaturaFinanceiro"}, s.EnviarAssinaturaFinanceiro);
    f(std::string_view{"CaixaAtualizaNotasPendentes"}, s.CaixaAtualizaNotasPendentes);
    f(std::string_view{"EnviarAvaliacao"}, s.EnviarAvaliacao);
    f(std::string_view{"AtualizaSaldoDescontoIntegracao"}, s.AtualizaSaldoDescontoIntegracao);
    f(std::string_view{"EnviaAfericao"}, s.EnviaAfericao);
    f(std::string_view{"EnviarOperacaoesPdv"}, s.EnviarOperacaoesPdv);
    f(std::string_view{"EnviaDocumentosPista"}, s.EnviaDocumentosPista);
    f(std::string_view{"EnviaSaqueCofre"}, s.EnviaSaqueCofre);
    f(std::string_view{"EnviaFechamentoCaixa"}, s.EnviaFechamentoCaixa);
    f(std::string_view{"EnviarEquipamentoSat"}, s.EnviarEquipamentoSat);
    f(std::string_view{"EnviarTrevonWeb"}, s.EnviarTrevonWeb);
    f(std::string_view{"EnviarConcentrador"}, s.EnviarConcentrador);
    f(std::string_view{"EnviarBicoAlteracao"}, s.EnviarBicoAlteracao);
    f(std::string_view{"EnviarSistemaDispositivo"}, s.EnviarSistemaDispositivo);
    f(std::string_view{"PrazoFidelidade"}, s.PrazoFidelidade);
    // From here on the entries are outside cycleSteps. These two take the reply text by const
    // reference and return nothing.
    f(std::string_view{"AtualizaDadosScanntech"}, s.AtualizaDadosScanntech);
    f(std::string_view{"AtualizarCodigoTickeLog"}, s.AtualizarCodigoTickeLog);
    // The spelling matches the member in Steps. The text and the member have to be renamed
    // together, or the log would show a name that no entry carries.
    f(std::string_view{"InlcuirAlteraPreco"}, s.InlcuirAlteraPreco);
    f(std::string_view{"AtualizaCartoesPreco"}, s.AtualizaCartoesPreco);
    f(std::string_view{"AtualizaMotorista"}, s.AtualizaMotorista);
    // The 26 entries from here to TributoCfop are plain Step again. Their order affects only the
    // order of the visit; running them in sequence is up to the code that calls them.
    f(std::string_view{"DefineTamanhoCampoCliente"}, s.DefineTamanhoCampoCliente);
    f(std::string_view{"AtualizarTabelaCaixa"}, s.AtualizarTabelaCaixa);
    f(std::string_view{"AtualizarTabelaFechaBomba"}, s.AtualizarTabelaFechaBomba);
    f(std::string_view{"AtualizaSequenciaVenda"}, s.AtualizaSequenciaVenda);
    f(std::string_view{"AtualizaSequenciaNfce"}, s.AtualizaSequenciaNfce);
    f(std::string_view{"AtualizaSequenciaAbastecimento"}, s.AtualizaSequenciaAbastecimento);
    f(std::string_view{"AtualizarTabelaCidade"}, s.AtualizarTabelaCidade);
    f(std::string_view{"AtualizaImpostoNcm"}, s.AtualizaImpostoNcm);
    f(std::string_view{"AtualizaANP"}, s.AtualizaANP);
    f(std::string_view{"AtualizaBanco"}, s.AtualizaBanco);
    f(std::string_view{"AtualizaSequenciaValeFuncionario"}, s.AtualizaSequenciaValeFuncionario);
    f(std::string_view{"AtualizaSequenciaValeCliente"}, s.AtualizaSequenciaValeCliente);
    f(std::string_view{"AtualizaSequenciaSangria"}, s.AtualizaSequenciaSangria);
    f(std::string_view{"AtualizaSatEquipamento"}, s.AtualizaSatEquipamento);
    f(std::string_view{"AtualizaConta"}, s.AtualizaConta);
    f(std::string_view{"AtualizaCartaoAfericao"}, s.AtualizaCartaoAfericao);
    f(std::string_view{"AtualizaSequenciaCaixaTanqueMedida"}, s.AtualizaSequenciaCaixaTanqueMedida);
    f(std::string_view{"AtualizaMedidorTanque"}, s.AtualizaMedidorTanque);
    f(std::string_view{"EnviarFalhaIntegracao"}, s.EnviarFalhaIntegracao);
    f(std::string_view{"AtualizaConcentrador"}, s.AtualizaConcentrador);
    f(std::string_view{"AtualizaPlanoContaTransacao"}, s.AtualizaPlanoContaTransacao);
    f(std::string_view{"AtualizaTributIcmsInfComp"}, s.AtualizaTributIcmsInfComp);
    f(std::string_view{"AtualizaCbsIbsClasTribut"}, s.AtualizaCbsIbsClasTribut);
    f(std::string_view{"VerificaTabelaPrecoUnidadeNegocio"}, s.VerificaTabelaPrecoUnidadeNegocio);
    f(std::string_view{"ParametrosSefaz"}, s.ParametrosSefaz);
    f(std::string_view{"TributoCfop"}, s.TributoCfop);
    // The remaining 29 entries are DownloadStep, the only type here whose call returns a value.
    // unavailableSteps recognises them by that exact type and makes their placeholders answer
    // false, so an entry declared with another signature would lose that branch, and one that
    // still returned bool would not compile with a placeholder that returns nothing.
    f(std::string_view{"administradora_consultar_item"}, s.administradora_consultar_item);
    f(std::string_view{"bico_consultar_item"}, s.bico_consultar_item);
    f(std::string_view{"cliente_consultar_item"}, s.cliente_consultar_item);
    f(std::string_view{"funcionario_consultar_item"}, s.funcionario_consultar_item);
    f(std::string_view{"grupo_consultar_item"}, s.grupo_consultar_item);
    f(std::string_view{"pdv_consultar_item"}, s.pdv_consultar_item);
    f(std::string_view{"prazo_consultar_item"}, s.prazo_consultar_item);
    f(std::string_view{"produto_consultar_item"}, s.produto_consultar_item);
    f(std::string_view{"tanque_consultar_item"}, s.tanque_consultar_item);
    f(std::string_view{"tabelaPreco_consultar_item"}, s.tabelaPreco_consultar_item);
    f(std::string_view{"centro_custo_consultar_item"}, s.centro_custo_consultar_item);
    f(std::string_view{"estoque_consultar_item"}, s.estoque_consultar_item);
    f(std::string_view{"plano_conta_gerencial_consultar_item"},
      s.plano_conta_gerencial_consultar_item);
    f(std::string_view{"premiacao_acumulada_consultar_item"}, s.premiacao_acumulada_consultar_item);
    // This name contains the one visited just before it, as the next one partly does too. A
    // visitor that looks up an entry by text therefore has to compare the whole name, not search
    // for a part of it.
    f(std::string_view{"cliente_premiacao_acumulada_consultar_item"},
      s.cliente_premiacao_acumulada_consultar_item);
    f(std::string_view{"premiacao_acumulada_item_consultar_item"},
      s.premiacao_acumulada_item_consultar_item);
    f(std::string_view{"pos_consultar_item"}, s.pos_consultar_item);
    f(std::string_view{"consultar_produto_localizacao"}, s.consultar_produto_localizacao);
    f(std::string_view{"consultar_produto_localizacao_item"}, s.consultar_produto_localizacao_item);
    f(std::string_view{"consultar_cfop"}, s.consultar_cfop);
    f(std::string_view{"consultar_comanda"}, s.consultar_comanda);
    f(std::string_view{"consultar_complementos"}, s.consultar_complementos);
    f(std::string_view{"consultar_observacoes_preparo"}, s.consultar_observacoes_preparo);
    f(std::string_view{"consultar_impressora_disparo"}, s.consultar_impressora_disparo);
    f(std::string_view{"consultar_cupom_desconto"}, s.consultar_cupom_desconto);
    // A DownloadStep like its neighbours although its name lacks their pattern, so the kind of an
    // entry has to be read from its type, not from its name.
    f(std::string_view{"Promocao"}, s.Promocao);
    f(std::string_view{"consultar_fidelidade"}, s.consultar_fidelidade);
    f(std::string_view{"consulta_fornecedor"}, s.consulta_fornecedor);
    // Last entry of the table; with it the visit has made 103 calls, one per field of Steps.
    f(std::string_view{"controle_estacionamento_consultar_item"},
      s.controle_estacionamento_consultar_item);
}

}  // namespace talvery::sync
