// The replacement of a whole table on a new version: the cloud's version text against the one
// stored in EMPRESA, and on a change the list fetched, the table emptied and filled, and the new
// version stored, all in one transaction.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "service/dm_principal.hpp"
#include "service/empresa/empresa.hpp"

namespace talvery::sync::fiscal {

struct TabelaVersionada {
    std::string_view rotinaVersao;
    std::string_view funcaoVersao;
    std::string_view rotinaLista;
    std::string_view funcaoLista;
    // The version applied at the site, as the company record holds it.
    std::string service::TEmpresa::*versaoLocal;
    // The class-word column it is stored in ("TEmpresa.unn_ds_versao_ibpt").
    std::string_view colunaVersao;
    // Empties the table and inserts the reply's list; inside the transaction.
    std::function<void(const std::string& retorno)> substituir;
    // The table it fills, as a refusal of the list names it.
    std::string_view tabela;
};

// The company record read, the version asked: the same text (case-sensitively) changes nothing,
// and a version reply that did not report success is no version. Otherwise one transaction: the
// list fetched, the table replaced and the version stored by a bound update of its one column.
// A refused list changes nothing; any other failure rolls back and goes to the error log. Errors
// before the transaction reach the caller.
void AtualizaTabelaVersionada(service::Tdmp& dmp, const TabelaVersionada& tabela);

}  // namespace talvery::sync::fiscal
