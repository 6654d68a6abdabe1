// The configurator's logic: systemctl through the runner, the grid over the connection list,
// the `empresa` row with bound parameters, the connection window.
#include "service/configurator/configurator_controller.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "service/arquivo_privado.hpp"
#include "service/connections.hpp"
#include "service/pasta_segura.hpp"
#include "service/settings.hpp"
#include "service/update/clean_database.hpp"
#include "service/update/version.hpp"

namespace talvery::service {
namespace fs = std::filesystem;

namespace {

constexpr int kPausaAposComandoMs = 1000;
constexpr int kPausaSondagemMs = 1000;
// systemctl reports these ActiveState values while a start or stop is under way.
constexpr std::string_view kAtivando = "activating";
constexpr std::string_view kDesativando = "deactivating";
constexpr std::string_view kAtivo = "active";
constexpr std::string_view kInativo = "inactive";
constexpr std::string_view kFalhou = "failed";
constexpr std::string_view kSystemctl = "systemctl";
constexpr std::string_view kShellSemLogin = "/usr/sbin/nologin";
constexpr std::string_view kSemHome = "/nonexistent";
// The service's folders: its state only for itself, its logs readable by its group too.
constexpr mode_t kModoEstado = 0700;
constexpr mode_t kModoLog = 0750;
// The program folder of a new installation; an existing one keeps its mode.
constexpr mode_t kModoPrograma = 0755;
constexpr mode_t kModoUnidade = 0644;
// Secrets the service reads: root's, readable by the service's group when it has one.
constexpr mode_t kModoSegredoGrupo = 0640;
constexpr mode_t kModoSegredo = 0600;
constexpr std::size_t kDigitosCnpj = 14;
constexpr std::string_view kMascaraCnpj = "##.###.###/####-##";
constexpr std::string_view kSecaoBanco = "BANCO DE DADOS";
constexpr std::string_view kSqlContarEmpresas = "SELECT COUNT(*) as registros FROM empresa";
constexpr std::string_view kSqlInserirEmpresa =
    "INSERT INTO public.empresa ( cnpj, idempresa, idt) VALUES ($1, $2, $2 )";
constexpr std::string_view kSqlAlterarEmpresa =
    "UPDATE public.empresa SET cnpj = $1,idt = $2 ,idempresa = $2";
constexpr std::string_view kSqlLerEmpresa = "SELECT idt,cnpj FROM empresa ";
constexpr std::string_view kSqlBancos =
    "SELECT datname         FROM pg_database where datistemplate = false   and datname != "
    "'postgres' order by 1";

std::string aparado(std::string_view s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return {};
    const auto b = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(a, b - a + 1));
}

// The line read as the service reads it; none when it has fewer than four fields.
std::optional<LinhaConexao> lerLinha(std::string_view linha) {
    try {
        return LinhaConexao::ler(linha);
    } catch (const LinhaConexaoInvalida&) {
        return std::nullopt;
    }
}

std::string senhaDerivada(const DatabasePasswordSettings& s) {
    return GerarSenhaBanco(s.seed, s.key);
}

// Writes a file the service reads (it may hold passwords): root's, readable by the service's
// group once that exists (0640), else by its owner alone. The account may read it, never change
// or loosen it.
void gravarArquivoDoServico(const fs::path& arquivo, const std::string& texto,
                            std::string_view conta) {
    fs::create_directories(arquivo.parent_path());
    const std::optional<gid_t> grupo = grupoLeitorDoServico(conta);
    gravarArquivo(arquivo, texto, grupo ? kModoSegredoGrupo : kModoSegredo, grupo);
}

void definirModo(const FileDescriptor& pasta, mode_t modo, const fs::path& caminho) {
    if (::fchmod(pasta.get(), modo) != 0) {
        throw Error("Não foi possível preparar a pasta " + caminho.string() + ": " +
                    std::strerror(errno));
    }
}

std::string lerArquivo(const fs::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    std::ostringstream b;
    b << in.rdbuf();
    return b.str();
}

db::Connection conectar(bool& ok, std::string_view ip, std::string_view banco,
                        std::string_view porta, std::string_view senha) {
    return CriarConexao(ok, ip, banco, porta, senha, kUsuarioPostgres);
}

}  // namespace

std::string formatarCnpj(std::string_view texto) {
    std::string digitos;
    for (char c : texto) {
        if (c >= '0' && c <= '9') digitos += c;
    }
    if (digitos.size() != kDigitosCnpj) return std::string(texto);
    std::string out;
    std::size_t d = 0;
    for (char m : kMascaraCnpj) out += m == '#' ? digitos[d++] : m;
    return out;
}

ConfiguradorController::ConfiguradorController(ConfiguradorAmbiente ambiente)
    : ambiente_(std::move(ambiente)), log_(ambiente_.paths) {}

void ConfiguradorController::mostrar(TipoMensagem tipo, std::string texto) {
    if (ambiente_.mostrar) ambiente_.mostrar(Mensagem{tipo, std::move(texto)});
}

void ConfiguradorController::aguardar(int ms) {
    if (ambiente_.aguardar) ambiente_.aguardar(ms);
}

int ConfiguradorController::executar(std::vector<std::string> argv, std::string& saida) {
    if (!ambiente_.executor) return -1;
    return ambiente_.executor->executar(argv, saida);
}

int ConfiguradorController::systemctl(std::vector<std::string> args, std::string& saida) {
    args.insert(args.begin(), std::string(kSystemctl));
    return executar(std::move(args), saida);
}

std::optional<IdsConta> ConfiguradorController::prepararConta() {
    const std::string& conta = ambiente_.contaServico;
    std::string saida;
    if (!idGrupo(conta)) executar({"groupadd", "--system", conta}, saida);
    if (!idsUsuario(conta)) {
        // A system user that no one logs in as: no shell, no home.
        executar({"useradd", "--system", "--gid", conta, "--no-create-home", "--home-dir",
                  std::string(kSemHome), "--shell", std::string(kShellSemLogin), "--comment",
                  std::string(kNomeExibicaoServico), conta},
                 saida);
    }
    const std::optional<IdsConta> usuario = idsUsuario(conta);
    const std::optional<gid_t> grupo = idGrupo(conta);
    if (!usuario || !grupo) return std::nullopt;
    return IdsConta{usuario->uid, *grupo};
}

std::string ConfiguradorController::estadoAtivo() {
    std::string saida;
    systemctl({"show", "--property=ActiveState", "--value", nomeUnidade()}, saida);
    return aparado(saida);
}

fs::path ConfiguradorController::arquivoUnidade() const {
    return ambiente_.diretorioUnidades / nomeUnidade();
}

void ConfiguradorController::FormShow() {
    caption_ = std::string(kTituloConfigurador) + " - " + std::string(kVersaoBuild);
    AbrirServico();
    atualizarLog_ = true;
    if (pagina_ == Pagina::Conexoes) {
        grid_.clear();
        CarregarConexoes();
    }
    try {
        abrirPastaPropria(ambiente_.paths.instala());
    } catch (const std::exception&) {
        // As the window did: a folder that cannot be made fails the restore that needs it.
    }
}

void ConfiguradorController::AbrirServico() {
    std::string saida;
    const int rc = systemctl(
        {"show", "--property=LoadState", "--property=ActiveState", "--value", nomeUnidade()},
        saida);
    if (rc < 0) {
        mostrar(TipoMensagem::Erro,
                "Não foi possível abrir o gerenciador de serviços: o serviço não está instalado.\n"
                "Favor executar como Administrador");
        fimPedido_ = true;
        return;
    }
    std::istringstream linhas(saida);
    std::string carga;
    std::string ativo;
    std::getline(linhas, carga);
    std::getline(linhas, ativo);
    const bool instalado = rc == 0 && aparado(carga) == "loaded";
    SetServicoInstalado(instalado);
    if (instalado) SetServicoStartado(aparado(ativo) == kAtivo);
}

void ConfiguradorController::SetServicoStartado(bool flag) {
    FservicoStartado = flag;
    status_ = std::string(flag ? kStatusEmExecucao : kStatusParado);
}

Botoes ConfiguradorController::botoes() const {
    const bool i = FservicoInstalado;
    const bool s = FservicoStartado;
    return Botoes{!i && !s, i && !s, i && !s, i && s, !s};
}

void ConfiguradorController::Instalar() {
    const fs::path exe = executavelInstalado(ambiente_.paths);
    if (!fs::exists(exe)) {
        mostrar(TipoMensagem::Informacao,
                "Executavel não esta no caminho/nome padrão.\n" + exe.string());
        return;
    }
    const Paths& paths = ambiente_.paths;
    const std::optional<IdsConta> ids = prepararConta();
    const std::string falhaConta =
        "Não foi possível preparar o usuário " + ambiente_.contaServico + " do serviço";
    if (!ids) {
        mostrar(TipoMensagem::Erro, falhaConta + ".\nFavor fazer manualmente.");
        return;
    }
    try {
        // The service writes only to its own folders. Root reaches what lies in them only
        // through folder handles, so a link the account planted there leads nowhere else.
        const FileDescriptor estado = abrirPasta(paths.estado(), kModoEstado);
        definirModo(estado, kModoEstado, paths.estado());
        {
            const FileDescriptor tmp = abrirSubpasta(estado.get(), paths.estado(),
                                                     paths.tmp().filename().string(), kModoEstado);
            definirModo(tmp, kModoEstado, paths.tmp());
        }
        const FileDescriptor log = abrirPasta(paths.log(), kModoLog);
        definirModo(log, kModoLog, paths.log());
        const FileDescriptor web = abrirPasta(paths.web(), kModoPrograma);
        entregarArvore(web.get(), paths.web(), *ids);
        entregarArvore(estado.get(), paths.estado(), *ids);
        entregarArvore(log.get(), paths.log(), *ids);
        // The files it reads stay root's: the account reads them through its group and can
        // neither change nor loosen them (the settings name programs root runs).
        for (const fs::path& arquivo : {connectionListFile(paths), settingsFile(paths),
                                        InstallSettings::defaultFile(paths)}) {
            if (fs::exists(fs::symlink_status(arquivo))) entregarLeituraAoGrupo(arquivo, ids->gid);
        }
    } catch (const std::exception& e) {
        mostrar(TipoMensagem::Erro, falhaConta + ": " + e.what() + "\nFavor fazer manualmente.");
        return;
    }
    // The unit carries the recovery settings, so writing it is also setting them.
    try {
        fs::create_directories(ambiente_.diretorioUnidades);
        gravarArquivo(arquivoUnidade(), textoUnidadeSystemd(paths, ambiente_.contaServico),
                      kModoUnidade);
    } catch (const std::exception&) {
        mostrar(TipoMensagem::Erro,
                "não foi possivel colocar as configurações de Recuperação.\nFavor fazer "
                "manualmente.");
        return;
    }
    std::string saida;
    systemctl({"daemon-reload"}, saida);
    systemctl({"enable", nomeUnidade()}, saida);
    aguardar(kPausaAposComandoMs);
    AbrirServico();
}

void ConfiguradorController::Desinstalar() {
    const fs::path exe = executavelInstalado(ambiente_.paths);
    if (!fs::exists(exe)) {
        mostrar(TipoMensagem::Informacao,
                "Executavel não esta no caminho/nome padrão.\n" + exe.string());
        return;
    }
    std::string saida;
    systemctl({"disable", nomeUnidade()}, saida);
    std::error_code ignored;
    fs::remove(arquivoUnidade(), ignored);
    systemctl({"daemon-reload"}, saida);
    aguardar(kPausaAposComandoMs);
    SetServicoInstalado(false);
}

void ConfiguradorController::Iniciar() {
    std::string saida;
    if (systemctl({"start", "--no-block", nomeUnidade()}, saida) != 0) {
        status_ = "Falha ao iniciar serviço";
        return;
    }
    status_ = "Iniciando serviço ";
    aguardar(kPausaAposComandoMs);
    std::string estado = estadoAtivo();
    while (estado == kAtivando) {
        status_ += ".";
        aguardar(kPausaSondagemMs);
        estado = estadoAtivo();
    }
    if (estado == kAtivo) {
        SetServicoStartado(true);
    } else {
        status_ = "Falha ao iniciar serviço";
    }
}

void ConfiguradorController::Parar() {
    std::string saida;
    if (systemctl({"stop", "--no-block", nomeUnidade()}, saida) != 0) {
        status_ = "Falha ao parar serviço";
        return;
    }
    status_ = "Parando serviço ";
    aguardar(kPausaAposComandoMs);
    std::string estado = estadoAtivo();
    while (estado == kDesativando) {
        status_ += ".";
        aguardar(kPausaSondagemMs);
        estado = estadoAtivo();
    }
    if (estado == kInativo || estado == kFalhou) {
        SetServicoStartado(false);
    } else {
        status_ = "Erro ao parar serviço";
    }
}

void ConfiguradorController::ConfigurarServicoF3() {
    AbrirServico();
    pagina_ = Pagina::Conexoes;
}

bool ConfiguradorController::TestarConexao(std::string_view linha, std::string& senhaConectada) {
    const std::optional<LinhaConexao> f = lerLinha(linha);
    if (!f) {
        senhaConectada.clear();
        return false;
    }
    FPassword = f->senhaOuReserva(ambiente_.senhas.fallbackPassword);
    bool ok = false;
    const std::string derivada = senhaDerivada(ambiente_.senhas);
    conectar(ok, f->servidor, f->banco, f->porta, derivada);
    if (ok) {
        FPassword = derivada;
    } else {
        conectar(ok, f->servidor, f->banco, f->porta, FPassword);
    }
    senhaConectada = FPassword;
    return ok;
}

void ConfiguradorController::CarregarConexoes() {
    std::vector<std::string> linhas;
    try {
        linhas = CarregarCaminhos(ambiente_.paths);
    } catch (const std::exception&) {
        return;
    }
    for (const std::string& linha : linhas) {
        if (aparado(linha).empty()) continue;
        const std::optional<LinhaConexao> f = lerLinha(linha);
        if (!f) continue;
        LinhaGrid row;
        const bool ok = TestarConexao(linha, row.senhaConexao);
        row.usuario = std::string(kUsuarioPostgres);
        row.ip = f->servidor;
        row.porta = f->porta;
        row.banco = f->banco;
        row.senha = f->senha + f->resto;
        row.status = std::string(ok ? kStatusConexaoOk : kStatusConexaoErro);
        if (ok) {
            bool conectado = false;
            db::Connection conn =
                conectar(conectado, row.ip, row.banco, row.porta, row.senhaConexao);
            if (conectado) {
                try {
                    const db::Result r = conn.exec(std::string(kSqlLerEmpresa));
                    if (r.rows() > 0) {
                        if (!r.isNull(0, 0)) row.idt = r.getInt32(0, 0);
                        if (!r.isNull(0, 1)) row.cnpj = r.getText(0, 1);
                    }
                } catch (const std::exception&) {
                }
            }
        }
        grid_.push_back(std::move(row));
        AposGravarLinha(grid_.size() - 1);
    }
}

void ConfiguradorController::AposGravarLinha(std::size_t linha) {
    if (linha >= grid_.size()) return;
    const LinhaGrid& row = grid_[linha];
    if (row.status != kStatusConexaoOk) return;
    bool conectado = false;
    db::Connection conn = conectar(conectado, row.ip, row.banco, row.porta, row.senhaConexao);
    if (!conectado) return;
    try {
        long registros = 0;
        try {
            const db::Result r = conn.exec(std::string(kSqlContarEmpresas));
            registros = r.rows() > 0 ? r.getInt64(0, 0) : 0;
        } catch (const std::exception&) {
            registros = 0;
        }
        const db::Param cnpj = row.cnpj.empty() ? db::Param() : db::Param(row.cnpj);
        const std::string idt = std::to_string(row.idt.value_or(0));
        conn.exec(std::string(registros < 1 ? kSqlInserirEmpresa : kSqlAlterarEmpresa),
                  {cnpj, idt});
    } catch (const std::exception&) {
    }
}

void ConfiguradorController::EditarCnpj(std::size_t linha, std::string_view cnpj) {
    if (linha >= grid_.size()) return;
    grid_[linha].cnpj = formatarCnpj(cnpj);
    AposGravarLinha(linha);
}

void ConfiguradorController::EditarIdt(std::size_t linha, std::optional<int> idt) {
    if (linha >= grid_.size()) return;
    grid_[linha].idt = idt;
    AposGravarLinha(linha);
}

void ConfiguradorController::GravarConexoes() {
    std::string texto;
    for (const LinhaGrid& row : grid_) {
        texto += std::string(kTipoPostgres) + ":" + row.ip + ":" + row.porta + ":" + row.banco;
        if (!row.senha.empty()) texto += ":" + row.senha;
        texto += "\r\n";
    }
    gravarArquivoDoServico(connectionListFile(ambiente_.paths), texto, ambiente_.contaServico);
}

bool ConfiguradorController::Excluir(std::size_t linha) {
    if (linha >= grid_.size()) return false;
    if (!ambiente_.confirmar || !ambiente_.confirmar("Deseja remover esta Conexão ?")) return false;
    grid_.erase(grid_.begin() + static_cast<std::ptrdiff_t>(linha));
    GravarConexoes();
    RecarregarConexoes();
    return true;
}

void ConfiguradorController::RecarregarConexoes() {
    grid_.clear();
    CarregarConexoes();
}

bool ConfiguradorController::TickLog() {
    if (pagina_ != Pagina::Servico || !atualizarLog_) return false;
    try {
        std::optional<std::string> texto = lerArquivoComum(log_.NomeArquivoLog());
        if (!texto || *texto == textoLog_) return false;
        textoLog_ = std::move(*texto);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

ConexaoController::ConexaoController(const ConfiguradorAmbiente& ambiente) : ambiente_(ambiente) {
    const fs::path ini = connectionListFile(ambiente_.paths);
    ip = lerValorIni(ini, kSecaoBanco, "IP").value_or("localhost");
    porta = lerValorIni(ini, kSecaoBanco, "PORTA").value_or("5432");
}

std::string ConexaoController::senhaCandidata() const {
    std::string candidata = ambiente_.senhas.fallbackPassword;
    try {
        for (const std::string& linha : CarregarCaminhos(ambiente_.paths)) {
            if (aparado(linha).empty()) continue;
            const std::optional<LinhaConexao> f = lerLinha(linha);
            candidata = f ? f->senhaOuReserva(ambiente_.senhas.fallbackPassword)
                          : ambiente_.senhas.fallbackPassword;
        }
    } catch (const std::exception&) {
    }
    return candidata.empty() ? ambiente_.senhas.fallbackPassword : candidata;
}

bool ConexaoController::conectarCom(std::string_view banco, db::Connection& conn) {
    bool ok = false;
    const std::string derivada = senhaDerivada(ambiente_.senhas);
    conn = conectar(ok, ip, banco, porta, derivada);
    if (ok) {
        senhaConectada_ = derivada;
        return true;
    }
    const std::string candidata = senhaCandidata();
    conn = conectar(ok, ip, banco, porta, candidata);
    if (ok) senhaConectada_ = candidata;
    return ok;
}

bool ConexaoController::Conectar() {
    db::Connection conn;
    conectado_ = conectarCom("", conn);
    bancos_.clear();
    if (!conectado_) return false;
    try {
        const db::Result r = conn.exec(std::string(kSqlBancos));
        for (int i = 0; i < r.rows(); ++i) bancos_.push_back(r.getText(i, 0));
    } catch (const std::exception&) {
    }
    preSelecionado_ =
        lerValorIni(connectionListFile(ambiente_.paths), kSecaoBanco, "NOME_BASE").value_or("");
    return true;
}

bool ConexaoController::Salvar(std::string_view banco) {
    db::Connection conn;
    bool ok = conectarCom(banco, conn);
    if (!ok) ok = conectarCom("", conn);
    if (!ok) return false;
    const fs::path arquivo = connectionListFile(ambiente_.paths);
    std::string texto = lerArquivo(arquivo);
    if (!texto.empty() && texto.back() != '\n') texto += "\r\n";
    texto +=
        std::string(kTipoPostgres) + ":" + ip + ":" + porta + ":" + std::string(banco) + "\r\n";
    gravarArquivoDoServico(arquivo, texto, ambiente_.contaServico);
    return true;
}

ResultadoNovoBanco ConexaoController::NovoBanco(std::string_view nome) {
    if (nome.empty()) return ResultadoNovoBanco::Cancelado;
    auto mostrar = [this](TipoMensagem tipo, std::string texto) {
        if (ambiente_.mostrar) ambiente_.mostrar(Mensagem{tipo, std::move(texto)});
    };
    for (const std::string& b : bancos_) {
        if (b == nome) {
            mostrar(TipoMensagem::Informacao,
                    "O banco " + std::string(nome) + " já existe, favor inserir outro.");
            return ResultadoNovoBanco::Existe;
        }
    }
    const std::string falha =
        "Ocorreu algo inesperado. Favor verificar os arquivos para configuração.";
    {
        db::Connection conn;
        if (conectarCom("", conn)) {
            try {
                conn.exec("create database " + conn.escapeIdentifier(nome));
            } catch (const std::exception&) {
                mostrar(TipoMensagem::Erro, falha);
                return ResultadoNovoBanco::Falhou;
            }
        }
    }
    if (!BaixarBancoLimpo(ambiente_.paths, ambiente_.update, ambiente_.logErroRetorno)) {
        mostrar(TipoMensagem::Erro, falha);
        return ResultadoNovoBanco::Falhou;
    }
    ultimaRestauracao =
        IniciarRestauracao(ambiente_.paths, ambiente_.update, ip, porta, nome, senhaConectada_);
    if (!ultimaRestauracao.iniciado()) {
        mostrar(TipoMensagem::Erro, falha);
        return ResultadoNovoBanco::Falhou;
    }
    Conectar();
    mostrar(TipoMensagem::Informacao, "Banco de Dados criado com sucesso!");
    return ResultadoNovoBanco::Criado;
}

}  // namespace talvery::service
