// Tdm_local: two query, provider and client-dataset chains over the local connection, and the
// reconcile-error handlers that send their messages to the error log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/cloud/dataset/client_dataset.hpp"
#include "framework/cloud/dataset/params.hpp"
#include "platform/database/connection.hpp"
#include "service/data_modules/dm_web.hpp"

namespace talvery::service {

// A statement over the local connection. ":name" in the text is bound to the item of that name
// of `Params` as a query parameter, never written into the text.
class TSQLQuery {
  public:
    std::string Name;
    db::Connection* SQLConnection = nullptr;
    std::vector<std::string> SQL;  // the statement's lines
    cloud::TParams Params;
    std::vector<dataset::FieldDef> Fields;  // persistent fields; none: one per column

    // The lines joined by line breaks, each ":name" turned into "$n".
    std::string statementText(std::vector<db::Param>& bound) const;
    db::Result Execute() const;
};

struct TDataSetProvider {
    std::string Name;
    TSQLQuery* DataSet = nullptr;
};

// A client dataset fed by a provider: Open runs the provider's query and loads its rows.
class TProviderClientDataSet : public dataset::ClientDataSet {
  public:
    using ClientDataSet::ClientDataSet;

    TDataSetProvider* Provider = nullptr;
    std::function<void(const std::string& mensagem)> OnReconcileError;

    // Closes, runs the query again and loads every row, with the cursor on the first.
    void Open();
};

class Tdm_local {
  public:
    // `Conect` is the main data module's local connection (referenced, not owned).
    Tdm_local(db::Connection* Conect, LogErroRetorno logErroRetorno);
    Tdm_local(const Tdm_local&) = delete;
    Tdm_local& operator=(const Tdm_local&) = delete;

    // Run by the constructor: the empty tables of the two client datasets.
    void DataModuleCreate();
    // Reconcile errors go to the error log. The first two are the events of the two client
    // datasets; no dataset of the module reports through the others.
    void cdsClienteReconcileError(const std::string& mensagem);
    void cdsAlteraPrecoReconcileError(const std::string& mensagem);
    void cdsAdmReconcileError(const std::string& mensagem);
    void cdsBombaReconcileError(const std::string& mensagem);
    void cdsCodBarReconcileError(const std::string& mensagem);
    void cdsFuncionarioReconcileError(const std::string& mensagem);
    void cdsPdvReconcileError(const std::string& mensagem);
    void cdsPrazoReconcileError(const std::string& mensagem);
    void cdsProdutoReconcileError(const std::string& mensagem);
    void cdsTanqueReconcileError(const std::string& mensagem);
    void cdsTabelaPrecoReconcileError(const std::string& mensagem);

    TSQLQuery sdsCliente;
    TDataSetProvider dspCliente;
    TProviderClientDataSet cdsCliente{"cdsCliente"};

    // The programmed price changes not yet sent.
    TSQLQuery sdsAlteraPreco;
    TDataSetProvider dspAlteraPreco;
    TProviderClientDataSet cdsAlteraPreco{"cdsAlteraPreco"};

  private:
    void erroReconciliacao(const std::string& mensagem);

    LogErroRetorno logErroRetorno_;
};

}  // namespace talvery::service
