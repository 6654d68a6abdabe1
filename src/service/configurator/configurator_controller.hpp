// What the configurator window does, without the terminal: the service buttons over systemctl,
// the connection grid with its test status and the `empresa` row of each database, the live
// log, and the connection window that lists a server's databases and creates new ones.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/configurator/systemd_unit.hpp"
#include "service/conta_servico.hpp"
#include "service/install_settings.hpp"
#include "service/log.hpp"
#include "service/paths.hpp"
#include "service/update/self_update.hpp"
#include "service/update/spawn.hpp"

namespace talvery::service {

inline constexpr std::string_view kTituloConfigurador = "Configurador Vintora";
inline constexpr std::string_view kStatusConexaoOk = "Conexão OK";
inline constexpr std::string_view kStatusConexaoErro = "Error ao conectar";
inline constexpr std::string_view kStatusEmExecucao = "Serviço em Execução";
inline constexpr std::string_view kStatusParado = "Serviço Parado";

// The window's two pages (tabs hidden; buttons switch between them).
enum class Pagina {
    Conexoes,  // the connection grid, shown when the window opens
    Servico,   // service buttons, status bar and the live log
};

// How a message box looks.
enum class TipoMensagem {
    Informacao,  // information icon
    Erro,        // error icon
};

struct Mensagem {
    TipoMensagem tipo = TipoMensagem::Informacao;
    std::string texto;  // lines separated by "\n"
};

// Which of the service page's buttons are enabled.
struct Botoes {
    bool instalar = false;
    bool desinstalar = false;
    bool iniciar = false;
    bool parar = false;
    bool conexao = false;
    friend bool operator==(const Botoes&, const Botoes&) = default;
};

// One row of the grid.
struct LinhaGrid {
    std::string ip;
    std::string porta;
    std::string banco;
    std::string usuario;
    // The line's own text after its fourth field, written back as it was; the password the
    // connections use is only the fifth field, as the service reads it.
    std::string senha;
    std::string status;
    std::string cnpj;
    std::optional<int> idt;
    // The password with which this row's database connected (kept per row so that editing one
    // row never writes with another row's password); never shown nor saved.
    std::string senhaConexao;
};

// What the windows need from outside: folders, the password settings, the download addresses,
// the error log, the service's account, and the hooks a test replaces.
struct ConfiguradorAmbiente {
    Paths paths;
    DatabasePasswordSettings senhas;
    UpdateSettings update;
    ReportarErro logErroRetorno;
    std::filesystem::path diretorioUnidades = std::string(kDiretorioUnidades);
    // The system user and group the installed service runs as.
    std::string contaServico = std::string(kContaServico);
    ExecutorComandos* executor = nullptr;               // systemctl, groupadd, useradd; not owned
    std::function<void(int milissegundos)> aguardar;    // pacing of the start and stop loops
    std::function<void(const Mensagem&)> mostrar;       // message boxes
    std::function<bool(const std::string&)> confirmar;  // Yes/No question; true is Yes
};

// "##.###.###/####-##" over the digits typed; other input stays as typed.
std::string formatarCnpj(std::string_view texto);

class ConexaoController;

class ConfiguradorController {
  public:
    explicit ConfiguradorController(ConfiguradorAmbiente ambiente);

    // Opening: caption, service state, live log on, grid loaded, instala() created.
    void FormShow();
    void AbrirServico();

    // Creates the service's account when missing, gives it the service's folders and the
    // files it reads, writes the unit and enables it.
    void Instalar();
    void Desinstalar();
    void Iniciar();
    void Parar();
    void Configurar() { pagina_ = Pagina::Servico; }
    void ConfiguraConexao() { pagina_ = Pagina::Conexoes; }
    void ConfigurarServicoF3();

    // The grid.
    bool TestarConexao(std::string_view linha, std::string& senhaConectada);
    void CarregarConexoes();
    // Writes CNPJ and IDT of the row into its database's `empresa` row.
    void AposGravarLinha(std::size_t linha);
    void EditarCnpj(std::size_t linha, std::string_view cnpj);
    void EditarIdt(std::size_t linha, std::optional<int> idt);
    void GravarConexoes();
    // Asks, and on Yes deletes the row and reloads; true when deleted.
    bool Excluir(std::size_t linha);
    // After the connection window closed.
    void RecarregarConexoes();

    // The live log: the current hourly file when the service page is shown and the box ticked.
    void setAtualizarLog(bool ligado) { atualizarLog_ = ligado; }
    bool atualizarLog() const { return atualizarLog_; }
    // One tick of the log timer; true when the text changed.
    bool TickLog();
    const std::string& textoLog() const { return textoLog_; }

    const std::string& caption() const { return caption_; }
    const std::string& status() const { return status_; }
    Pagina pagina() const { return pagina_; }
    Botoes botoes() const;
    bool servicoInstalado() const { return FservicoInstalado; }
    bool servicoStartado() const { return FservicoStartado; }
    bool fimPedido() const { return fimPedido_; }
    const std::vector<LinhaGrid>& grid() const { return grid_; }
    const ConfiguradorAmbiente& ambiente() const { return ambiente_; }
    std::filesystem::path arquivoUnidade() const;

  private:
    void SetServicoInstalado(bool flag) { FservicoInstalado = flag; }
    std::optional<IdsConta> prepararConta();
    int executar(std::vector<std::string> argv, std::string& saida);
    void SetServicoStartado(bool flag);
    int systemctl(std::vector<std::string> args, std::string& saida);
    std::string estadoAtivo();
    void mostrar(TipoMensagem tipo, std::string texto);
    void aguardar(int ms);

    ConfiguradorAmbiente ambiente_;
    Log log_;
    bool FservicoInstalado = false;
    bool FservicoStartado = false;
    std::string FPassword;
    std::string caption_;
    std::string status_;
    Pagina pagina_ = Pagina::Conexoes;
    bool atualizarLog_ = false;
    bool fimPedido_ = false;
    std::string textoLog_;
    std::vector<LinhaGrid> grid_;
};

// What "Novo banco" did with one name.
enum class ResultadoNovoBanco {
    Cancelado,  // empty name: leave
    Existe,     // the server already has it: ask again
    Criado,     // created and its restore started
    Falhou,     // something failed; a message was shown
};

// The connection window: connects to a server, lists its databases, appends a line to the
// connection list, creates a new database from the clean backup.
class ConexaoController {
  public:
    explicit ConexaoController(const ConfiguradorAmbiente& ambiente);

    std::string ip;
    std::string porta;

    // "Conectar": true when connected; `bancos()` then lists the server's databases.
    bool Conectar();
    // "Salvar": appends "POSTGRES:ip:porta:banco" when the database connects; true when saved.
    bool Salvar(std::string_view banco);
    ResultadoNovoBanco NovoBanco(std::string_view nome);

    bool conectado() const { return conectado_; }
    const std::vector<std::string>& bancos() const { return bancos_; }
    const std::string& bancoPreSelecionado() const { return preSelecionado_; }
    // The restore started by the last "Novo banco" (tests wait for it; the window reaps it).
    ProcessoFilho ultimaRestauracao;

  private:
    std::string senhaCandidata() const;
    bool conectarCom(std::string_view banco, db::Connection& conn);

    const ConfiguradorAmbiente& ambiente_;
    bool conectado_ = false;
    std::string senhaConectada_;
    std::vector<std::string> bancos_;
    std::string preSelecionado_;
};

}  // namespace talvery::service
