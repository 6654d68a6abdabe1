// The site login that opens the work on one local database: claims and refresh token, access
// token and the server's clock, the business unit's record merged into EMPRESA, the login
// roles, the machine name, the host-rules check and the partner settings.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/datetime.hpp"
#include "service/dm_principal.hpp"
#include "service/empresa/empresa.hpp"
#include "service/roles/usuarios_banco.hpp"
#include "service/steps/steps.hpp"

namespace talvery::service::TwsTalvery {

inline constexpr std::string_view kMsgPreencherCnpjIdt =
    "##### Favor preencher o campo CNPJ e o IDT da tabela Empresa para prosseguir com a "
    "integração de dados #####";
inline constexpr std::string_view kMsgPreencherCnpj =
    "##### Favor preencher o campo CNPJ da tabela Empresa para prosseguir com a integração de "
    "dados #####";
inline constexpr std::string_view kMembroRefreshToken = "TOK_TX_REFRESH_TOKEN";
inline constexpr std::string_view kRecursoAccessToken = "USUARIO/ACCESS_TOKEN";
inline constexpr std::string_view kRecursoUnidadeNegocio = "UNIDADE_NEGOCIO/PDV";
inline constexpr std::string_view kFuncaoToken = "TOKEN";
inline constexpr std::string_view kFuncaoNomeMaquina = "SET_NOME_MAQUINA";
inline constexpr std::string_view kFuncaoDadosRepresentante = "ATUALIZAR_DADOS_REPRESENTANTE";

// The net a write of the business unit's values goes through: `grava` as one downloaded record
// of `tabela` under `chave`, left out on its own when the database refuses it (the
// synchronisation's BaixaEmTransacao). True when it was kept.
using GravaRegistro = std::function<bool(std::string_view tabela, std::string_view chave,
                                         const std::function<void()>& grava)>;

// The two partner steps the login calls with the business-unit reply, and the upload of the
// representative data it runs once the company record is written; an empty entry does nothing
// (they are built above the integration layer). `rede` frames the login's writes of the company
// row; without it they run as they are.
struct PassosLogin {
    sync::LoginStep AtualizaDadosScanntech;
    sync::LoginStep AtualizarCodigoTickeLog;
    sync::Step EnviaDadosRepresentante;
    GravaRegistro rede = {};
};

// What the roles use of the integration core, over `dmp`: unlogged packets and its error log.
roles::PortaIntegracao PortaRoles(Tdmp& dmp);

// True when the sequence completed; false when the CNPJ check failed (EMPRESA untouched) and
// when the client refuses the cloud's address (nothing is sent).
// `DataServidor` receives the clock of the access-token reply's "Date" header, zero without one.
bool BuscaToken(Tdmp& dmp, TDateTime& DataServidor, const PassosLogin& passos = {});

// The statement that nulls the partner columns holding a value locally whose names the reply
// text no longer holds anywhere (letter case ignored); empty when there is none.
std::string SqlLimparDadosIntegracoes(const TEmpresa& vEmpresa, std::string_view psRetornoEmpresa);
// Logs and runs that statement; the in-memory record is not changed.
void LimparDadosIntegracoes(Tdmp& dmp, const TEmpresa& vEmpresa,
                            const std::string& psRetornoEmpresa);

// An Internet date ("Tue, 10 Mar 2026 13:45:30 GMT") as written, without time-zone
// conversion; zero when absent or unreadable.
TDateTime DataHoraInternet(std::string_view texto);

}  // namespace talvery::service::TwsTalvery
