// Employee-terminal links. The identifiers arrive as texts; each is read as an integer here,
// so what reaches the statement is a bound value or a number we formatted ourselves.
#include "model/company/funcionario_vinculo_pdv_dao.hpp"

#include <cstdint>
#include <string>

#include "core/text.hpp"

namespace talvery::model {

namespace {

std::int32_t identificador(std::string_view texto) {
    const auto valor = text::tryParseInt32(text::trim(texto));
    if (!valor) {
        throw IdentificadorInvalidoError("Identificador inválido: \"" + std::string(texto) + "\"");
    }
    return *valor;
}

// "11,12" as the integers 11 and 12, joined again in our own decimal form.
std::string listaDeIdentificadores(std::string_view PDVs) {
    std::string lista;
    std::size_t inicio = 0;
    while (true) {
        const std::size_t virgula = PDVs.find(',', inicio);
        const std::string_view item = PDVs.substr(inicio, virgula - inicio);
        if (!lista.empty()) lista += ',';
        lista += std::to_string(identificador(item));
        if (virgula == std::string_view::npos) break;
        inicio = virgula + 1;
    }
    return lista;
}

}  // namespace

bool TFuncionarioVinculoPdvDao::ExisteFuncionarioVinculo(std::string_view FuncionarioVinculo) {
    const auto query = executaSql(
        "select exists(select 1 from funcionario_vinculo_pdv fpv where "
        "fpv.fpv_cd_funcionario_pdv = $1 )",
        {identificador(FuncionarioVinculo)});
    return query.result().getBool(0, 0);
}

void TFuncionarioVinculoPdvDao::ExcluirNaoVinculados(std::string_view PDVs,
                                                     std::string_view Funcionario) {
    const std::int32_t funcionario = identificador(Funcionario);
    std::string sql = "delete from funcionario_vinculo_pdv where fpv_cd_funcionario = $1";
    if (!PDVs.empty()) sql += " and fpv_cd_pdv not in (" + listaDeIdentificadores(PDVs) + ")";
    executaUpdateInsert(sql, {funcionario});
}

}  // namespace talvery::model
