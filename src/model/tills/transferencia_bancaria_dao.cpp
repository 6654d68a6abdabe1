// The transfer reads of the upload steps. Keys given as text are converted here and travel as
// bound numbers, so the statement never carries the caller's text.
#include "model/tills/transferencia_bancaria_dao.hpp"

#include <string>

#include "core/text.hpp"

namespace talvery::model {

namespace {

template <class Parse>
auto chave(std::string_view texto, std::string_view nome, Parse parse) {
    const auto valor = parse(texto);
    if (!valor) {
        throw ChaveTransferenciaInvalidaError(std::string(nome) + " inválido: \"" +
                                              std::string(texto) + "\"");
    }
    return *valor;
}

// The pre-paid read takes the employee and the business unit from its joins: they come first,
// and the row reader keeps the first of two equal names, so the transfer's own columns of those
// names give way. The transfer's columns go as `*`, so a site lacking one the mapping names
// reads as the other transfer reads do instead of failing.
constexpr std::string_view kPorPrePago =
    "select caixa_funcionario.cxf_cd_funcionario as trb_cd_funcionario,"
    " EMPRESA.IDT as trb_cd_unidade_negocio, TRANSFERENCIA_BANCARIA.*"
    " from TRANSFERENCIA_BANCARIA inner join caixa_funcionario"
    " on caixa_funcionario.cxf_cd_caixa_funcionario ="
    " TRANSFERENCIA_BANCARIA.trb_cd_caixa_funcionario"
    " cross join EMPRESA where TRANSFERENCIA_BANCARIA.trb_cd_pre_pago = $1";

}  // namespace

TTransferenciaBancariaDao::List TTransferenciaBancariaDao::ConsultaTransferenciaPorServico(
    std::string_view pCmoCdControle, const ConsultaBanco& consulta) {
    const Integer controle = chave(pCmoCdControle, "Código do movimento",
                                   [](std::string_view t) { return text::tryParseInt32(t); });
    const ConsultaBancoInstalada instalada(consulta);
    return readList(
        "select * from TRANSFERENCIA_BANCARIA where TRANSFERENCIA_BANCARIA.trb_cd_servico = $1",
        {controle});
}

TTransferenciaBancariaDao::List TTransferenciaBancariaDao::ConsultaRegistrosPorPrePago(
    Integer piReferencia, const ConsultaBanco& consulta) {
    const ConsultaBancoInstalada instalada(consulta);
    return readList(kPorPrePago, {piReferencia});
}

TTransferenciaBancariaDao::List TTransferenciaBancariaDao::ConsultaRegistrosPorTrocaValores(
    Integer piReferencia, const ConsultaBanco& consulta) {
    const ConsultaBancoInstalada instalada(consulta);
    return readList(
        "select * from TTransferenciaBancaria"
        " where TTransferenciaBancaria.trb_cd_troca_valores = $1",
        {piReferencia});
}

TTransferenciaBancariaDao::List TTransferenciaBancariaDao::ConsultaRegistrosPorVale(
    std::string_view piReferencia, const ConsultaBanco& consulta) {
    const TTransferenciaBancaria::Int64 vale = chave(
        piReferencia, "Número do vale", [](std::string_view t) { return text::tryParseInt64(t); });
    const ConsultaBancoInstalada instalada(consulta);
    return readList(
        "select * from TTransferenciaBancaria where TTransferenciaBancaria.trb_cd_vale = $1",
        {vale});
}

}  // namespace talvery::model
