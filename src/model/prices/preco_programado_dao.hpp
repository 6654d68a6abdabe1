// TPrecoProgramadoDao: the scheduled price changes by the cloud's identifier of the change,
// alone or with the local product code; the download tells a stored row from a new one by them.
#pragma once

#include <memory>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/prices/preco_programado.hpp"

namespace talvery::model {

class TPrecoProgramadoDao : public persistence::TGenericDAO<TPrecoProgramado> {
  public:
    using Integer = TPrecoProgramado::Integer;

    // A row whose idt is `codigo` (the server's choice when several match), or a new object
    // (idt and controle 0, texts empty). Logged.
    static std::unique_ptr<TPrecoProgramado> ReadIDT(Integer codigo);
    // The row of change `idt` and product `sProduto`, or a new object as above. Logged.
    static std::unique_ptr<TPrecoProgramado> ReadIDT_Produto(Integer idt,
                                                             std::string_view sProduto);
};

}  // namespace talvery::model
