// Scheduled price changes by the cloud's identifier; the values travel as bound parameters.
#include "model/prices/preco_programado_dao.hpp"

#include <string>

namespace talvery::model {

std::unique_ptr<TPrecoProgramado> TPrecoProgramadoDao::ReadIDT(Integer codigo) {
    return ReadObject("SELECT * FROM TPrecoProgramado  WHERE idt = $1", {codigo});
}

std::unique_ptr<TPrecoProgramado> TPrecoProgramadoDao::ReadIDT_Produto(
    Integer idt, std::string_view sProduto) {
    return ReadObject("SELECT * FROM TPrecoProgramado  WHERE idt = $1 and codpro = $2",
                      {idt, std::string(sProduto)});
}

}  // namespace talvery::model
