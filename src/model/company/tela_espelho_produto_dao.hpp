// TTelaEspelhoProdutoDao: the data access of the mirror screen's products.
#pragma once

#include "model/company/tela_espelho_dao.hpp"
#include "model/company/tela_espelho_produto.hpp"

namespace talvery::model {

class TTelaEspelhoProdutoDao : public TTelaEspelhoDao<TTelaEspelhoProduto> {};

}  // namespace talvery::model
