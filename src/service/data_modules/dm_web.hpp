// Tdm_web: the cloud-bound datasets the synchronisation steps fill from the cloud and read, and
// the handler that sends an exception no window handled to the error log.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "framework/cloud/dataset/json_client_dataset.hpp"

namespace talvery::cloud {
class TJsonConnection;
}

namespace talvery::service {

using cloud::TJsonClientDataSet;

// Where a module's errors go: Tdmp.logErroRetorno, which outside the sales-only mode reports
// the error to the cloud and ends the process.
using LogErroRetorno = std::function<void(const std::string& mensagem)>;

class Tdm_web {
  public:
    // `JsonConnection1` is the main data module's cloud client (referenced, not owned).
    Tdm_web(cloud::TJsonConnection* JsonConnection1, LogErroRetorno logErroRetorno);
    Tdm_web(const Tdm_web&) = delete;
    Tdm_web& operator=(const Tdm_web&) = delete;

    // Run by the constructor: the empty tables of the datasets steps append to directly.
    void DataModuleCreate();
    // The application events' exception handler: the message goes to the error log.
    void aplctnvnts1Exception(const std::exception& E);

    // Every dataset of the module, in declaration order.
    std::vector<TJsonClientDataSet*> Datasets();

    TJsonClientDataSet jcdsAlteraPreco{"jcdsAlteraPreco"};
    TJsonClientDataSet jcdsPrazoPrecoEspecial{"jcdsPrazoPrecoEspecial"};
    TJsonClientDataSet jcdsProgramado{"jcdsProgramado"};
    TJsonClientDataSet jcdsVersao{"jcdsVersao"};
    TJsonClientDataSet jcdsCliente{"jcdsCliente"};
    TJsonClientDataSet jcdsVale{"jcdsVale"};
    TJsonClientDataSet jcdsChequeTroco{"jcdsChequeTroco"};
    TJsonClientDataSet jcdsProdutoTabelaPreco{"jcdsProdutoTabelaPreco"};
    TJsonClientDataSet jcdsDescontoFIdelidade{"jcdsDescontoFIdelidade"};
    TJsonClientDataSet jcdsSeriesNFCe{"jcdsSeriesNFCe"};
    TJsonClientDataSet jcdsNotaEmpenho{"jcdsNotaEmpenho"};
    TJsonClientDataSet jcdsNotaEmpenhoCliente{"jcdsNotaEmpenhoCliente"};
    TJsonClientDataSet jcdsNotaEmpenhoProduto{"jcdsNotaEmpenhoProduto"};
    TJsonClientDataSet JCDSBombas{"JCDSBombas"};
    TJsonClientDataSet jcdsCentroCusto{"jcdsCentroCusto"};
    TJsonClientDataSet JCDSFechamentoTurnoPdv{"JCDSFechamentoTurnoPdv"};
    TJsonClientDataSet jcdsUnidadeNegocio{"jcdsUnidadeNegocio"};
    TJsonClientDataSet JCDSVendaCentroCusto{"JCDSVendaCentroCusto"};
    TJsonClientDataSet CdsSistemaVersao{"CdsSistemaVersao"};
    TJsonClientDataSet JCDSSatEquipamento{"JCDSSatEquipamento"};
    TJsonClientDataSet jcdsTrevonWeb{"jcdsTrevonWeb"};
    TJsonClientDataSet jcdsConcentrador{"jcdsConcentrador"};

  private:
    LogErroRetorno logErroRetorno_;
};

}  // namespace talvery::service
