// The connection list VINTORAWEB.INI (one local database per line), the connect of the main
// data module's `Conect` to the database of one line, and the connections of the configurator.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "platform/database/connection.hpp"
#include "service/install_settings.hpp"
#include "service/paths.hpp"

namespace talvery::service {

class Tdmp;

inline constexpr std::string_view kConnectionListFileName = "VINTORAWEB.INI";
inline constexpr char kSeparadorCampos = ':';
// The database kind of field 1 that marks a PostgreSQL line, compared as written.
inline constexpr std::string_view kTipoPostgres = "POSTGRES";
inline constexpr std::string_view kUsuarioPostgres = "postgres";
// Host, port and database come first; the password of field 5 is optional.
inline constexpr std::size_t kCamposObrigatorios = 4;

// The connection list is not held as the service demands (see CarregarCaminhosDoServico).
class ListaConexoesRecusada : public Error {
  public:
    using Error::Error;
};

// A connection-list line that cannot be connected (fewer than four fields).
class LinhaConexaoInvalida : public Error {
  public:
    using Error::Error;
};

// One connection-list line split at ":"; empty fields count. The service's connect and the
// configurator both read lines through it, so the two always try the same password.
struct LinhaConexao {
    std::string tipo;      // field 1: "POSTGRES" for PostgreSQL
    std::string servidor;  // field 2: host name or address
    std::string porta;     // field 3
    std::string banco;     // field 4: database name
    std::string senha;     // field 5, empty when absent; never logged
    std::string resto;     // what follows field 5, from its ":" on; not read by the connect

    // Throws LinhaConexaoInvalida when the line has fewer than four fields. Fields after the
    // fifth are not read (a password cannot hold ":").
    static LinhaConexao ler(std::string_view linha);
    // The password tried after the derived one: field 5 when it holds one, else the fallback.
    const std::string& senhaOuReserva(const std::string& reserva) const {
        return senha.empty() ? reserva : senha;
    }
};

// The line as the log shows it: its first four fields only, so that the password of field 5
// (and any part of it after a ":" inside it) never reaches the log.
std::string linhaConexaoParaLog(std::string_view linha);

// conf()/VINTORAWEB.INI.
std::filesystem::path connectionListFile(const Paths& paths);

// The lines of the connection list, empty lines included (a final line break ends the last
// line, it does not start another). The file is 8-bit text unless it starts with a byte-order
// mark: a UTF-8 mark is dropped, UTF-16 text is converted, and 8-bit text that is not UTF-8 is
// read as Latin-1. Throws talvery::Error when the file cannot be read. The configurator reads
// it so, as root, to show it and to write it back at the rule.
std::vector<std::string> CarregarCaminhos(const Paths& paths);

// The lines as CarregarCaminhos gives them, for the service: its fifth fields may hold the
// password of the role postgres, so the file is read only when it is held as the installation
// settings are (0600, or 0640 root:`contaServico`, no link). Anything looser throws
// ListaConexoesRecusada, whose text names the file and what to change.
std::vector<std::string> CarregarCaminhosDoServico(const Paths& paths,
                                                   std::string_view contaServico = kContaServico);

// For each character of `texto`: its low 8 bits exclusive-or those of the key's character at
// the same position, the key repeated as needed, as two lowercase hexadecimal digits. With an
// empty key the text's own low 8 bits are written. Characters are UTF-16 code units, as the
// site's other programs count them, so the result matches theirs for any text.
std::string GerarSenhaBanco(std::string_view texto, std::string_view chave);

// Replaces the parameters of the next connect of `Conect` (user postgres). Does not connect.
void ConfigurarConexao(Tdmp& dmp, std::string_view Servidor, std::string_view Banco,
                       std::string_view Senha, std::string_view Porta);

// Connects `Conect` with its configured parameters and names the session after the program.
void conectarConect(Tdmp& dmp);

// Connects `Conect` to the database of one connection-list line with the derived password of
// the role postgres, falling back on field 5 or the fallback password (and then setting the
// role's password to the derived one); brings the schema up to date; logs the client encoding.
// When neither password connects, the process ends. Schema failures propagate.
void ConectarBanco(Tdmp& dmp, const DatabasePasswordSettings& senhas, std::string_view linha);

// A new connection for the configurator windows, as ConfigurarConexao but with the given user;
// `Conectado` tells whether it is connected. Never throws; `Conect` is not touched.
db::Connection CriarConexao(bool& Conectado, std::string_view Servidor, std::string_view Banco,
                            std::string_view Porta, std::string_view Senha,
                            std::string_view Usuario);

}  // namespace talvery::service
