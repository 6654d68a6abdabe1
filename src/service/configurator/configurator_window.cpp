// The ncurses window over ConfiguradorController and ConexaoController: two pages switched by
// buttons, a grid, message boxes, the log view refreshed once a second.
#include "service/configurator/configurator_window.hpp"

#include <curses.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "service/connections.hpp"

namespace talvery::service {
namespace {

// getch waits this long, which is also the log timer's interval.
constexpr int kIntervaloTimerMs = 1000;
constexpr int kTeclaEsc = 27;
// Esc alone closes the connection window; a short wait tells it from the start of a key code.
constexpr int kEsperaEscMs = 100;
// Limit in bytes, tested before a typed byte is appended; an initial text that is already longer
// is not cut.
constexpr int kTamanhoEntrada = 100;
constexpr int kLinhaInicioGrid = 4;
// Cells are cut to one character less than this, so two neighbouring columns stay apart.
constexpr int kColunaLargura = 16;
// Pair numbers start at 1 because curses reserves pair 0 for the terminal's default colours.
constexpr short kParDestaque = 1;
constexpr short kParDesligado = 2;

// Starts and ends curses mode with the object's life.
class Tela {
  public:
    // The order matters: the locale must be set before initscr for accented text to be drawn
    // properly, the other curses calls need initscr done, and init_pair works only after
    // start_color.
    Tela() {
        std::setlocale(LC_ALL, "");
        initscr();
        cbreak();
        noecho();
        // Makes arrows and function keys arrive as single KEY_ codes instead of escape sequences,
        // which would begin with the same code as Esc.
        keypad(stdscr, TRUE);
        curs_set(0);
        if (has_colors()) {
            start_color();
            init_pair(kParDestaque, COLOR_BLACK, COLOR_CYAN);
            init_pair(kParDesligado, COLOR_BLUE, COLOR_BLACK);
        }
        // Applies to stdscr only: getch returns ERR when the interval passes without a key, and
        // this drives the periodic work in Janela::executar. The boxes set their own wait.
        timeout(kIntervaloTimerMs);
        set_escdelay(kEsperaEscMs);
    }
    ~Tela() { endwin(); }
    Tela(const Tela&) = delete;
    Tela& operator=(const Tela&) = delete;
};

// Splits at "\n" and drops a "\r" before it, so "a\r\n\nb" gives "a", "" and "b". Empty text gives
// no lines, and a final newline adds no empty one.
std::vector<std::string> linhasDe(const std::string& texto) {
    std::vector<std::string> out;
    std::istringstream in(texto);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

// Modal box closed by whichever key comes first. The four extra rows are two borders, a blank one
// and the footer: two lines of text give height 6, with text on rows 1 and 2 and the footer on row
// 4.
void caixa(const std::string& texto, const std::string& rodape) {
    const std::vector<std::string> linhas = linhasDe(texto);
    std::size_t largura = rodape.size();
    for (const auto& l : linhas) largura = std::max(largura, l.size());
    const int h = static_cast<int>(linhas.size()) + 4;
    const int w = std::min(static_cast<int>(largura) + 4, COLS);
    WINDOW* win = newwin(h, w, std::max(0, (LINES - h) / 2), std::max(0, (COLS - w) / 2));
    box(win, 0, 0);
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        mvwaddnstr(win, static_cast<int>(i) + 1, 2, linhas[i].c_str(), w - 4);
    }
    mvwaddnstr(win, h - 2, 2, rodape.c_str(), w - 4);
    wrefresh(win);
    // A new window does not take over the timeout of stdscr; a negative value makes wgetch block
    // until a key comes.
    wtimeout(win, -1);
    keypad(win, TRUE);
    int c = wgetch(win);
    (void)c;
    delwin(win);
    // Deleting a window does not restore what it covered. Marking stdscr as changed makes the next
    // refresh repaint that area.
    touchwin(stdscr);
}

void mostrarCaixa(const Mensagem& m) {
    caixa((m.tipo == TipoMensagem::Erro ? "Erro: " : "") + m.texto, "[Enter] OK");
}

// Blocks until S, N or Esc is pressed, ignoring other keys. Esc counts as No, so leaving the box
// never confirms an action.
bool perguntar(const std::string& pergunta) {
    const int h = 5;
    const int w = std::min(static_cast<int>(pergunta.size()) + 6, COLS);
    WINDOW* win = newwin(h, w, std::max(0, (LINES - h) / 2), std::max(0, (COLS - w) / 2));
    box(win, 0, 0);
    mvwaddnstr(win, 1, 2, pergunta.c_str(), w - 4);
    mvwaddstr(win, 3, 2, "[S] Sim   [N] Não");
    wrefresh(win);
    wtimeout(win, -1);
    int c;
    do {
        c = wgetch(win);
    } while (c != 's' && c != 'S' && c != 'n' && c != 'N' && c != kTeclaEsc);
    delwin(win);
    touchwin(stdscr);
    return c == 's' || c == 'S';
}

// A one-line input box; std::nullopt on Esc.
std::optional<std::string> pedirTexto(const std::string& prompt, const std::string& inicial) {
    const int h = 5;
    const int w = std::min(std::max(static_cast<int>(prompt.size()) + 6, 50), COLS);
    WINDOW* win = newwin(h, w, std::max(0, (LINES - h) / 2), std::max(0, (COLS - w) / 2));
    keypad(win, TRUE);
    wtimeout(win, -1);
    curs_set(1);
    std::string valor = inicial;
    std::optional<std::string> resultado;
    while (true) {
        // The box is redrawn whole for each key, so a character removed from the end leaves no
        // trace on screen.
        werase(win);
        box(win, 0, 0);
        mvwaddnstr(win, 1, 2, prompt.c_str(), w - 4);
        mvwaddnstr(win, 2, 2, valor.c_str(), w - 4);
        wrefresh(win);
        const int c = wgetch(win);
        if (c == '\n' || c == KEY_ENTER) {
            resultado = valor;
            break;
        }
        if (c == kTeclaEsc) break;
        // Terminals send different codes for Backspace, hence three tests. With an empty value
        // none of them is inserted by the branch below: 127 is excluded there, "\b" is under the
        // space and KEY_BACKSPACE is not under KEY_MIN. Bytes from 128 to 255 do pass, so a UTF-8
        // letter is taken one byte at a time.
        if ((c == KEY_BACKSPACE || c == 127 || c == '\b') && !valor.empty()) {
            valor.pop_back();
        } else if (c >= ' ' && c < KEY_MIN && c != 127 &&
                   valor.size() < static_cast<std::size_t>(kTamanhoEntrada)) {
            valor += static_cast<char>(c);
        }
    }
    curs_set(0);
    delwin(win);
    touchwin(stdscr);
    return resultado;
}

// Clips at the right edge. The count is held at zero or more because curses reads a negative one
// as the whole string.
void texto(int y, int x, const std::string& s, attr_t atributos = A_NORMAL) {
    attron(atributos);
    mvaddnstr(y, x, s.c_str(), std::max(0, COLS - x));
    attroff(atributos);
}

// Draws one button and moves x past it plus one blank, so calls in a row lay out a bar: "a
// Adicionar" at 0 takes 13 columns and leaves x at 14. The flag changes only the look; the key
// handlers do their own check.
void botao(int y, int& x, const std::string& rotulo, bool habilitado) {
    const std::string s = "[" + rotulo + "]";
    texto(y, x, s, habilitado ? A_BOLD : COLOR_PAIR(kParDesligado) | A_DIM);
    x += static_cast<int>(s.size()) + 1;
}

// Collects an ended child so that it does not remain a zombie. WNOHANG returns 0 while it still
// runs, and then the entry is kept for a later pass. The exit status is discarded.
void reaproveitarFilho(ProcessoFilho& filho) {
    if (filho.iniciado() && ::waitpid(filho.pid, nullptr, WNOHANG) == filho.pid) {
        filho = ProcessoFilho{};
    }
}

class Janela {
  public:
    // Only a reference is kept, so the controller must outlive the window.
    explicit Janela(ConfiguradorController& c) : c_(c) {}

    // Each pass handles one key or one timeout. The log tick and the collection of children come
    // before drawing, so they also run while the user types nothing. An action that raises
    // fimPedido() ends the loop at the next test.
    int executar() {
        c_.FormShow();
        while (!c_.fimPedido()) {
            c_.TickLog();
            for (auto& f : restauracoes_) reaproveitarFilho(f);
            desenhar();
            const int tecla = getch();
            if (tecla == ERR) continue;
            if (!tratar(tecla)) break;
        }
        return 0;
    }

  private:
    void desenhar() {
        // erase, unlike clear, does not force a full repaint: refresh then sends only the cells
        // that differ, which avoids flicker.
        erase();
        texto(0, 0, c_.caption(), A_BOLD | A_REVERSE);
        if (c_.pagina() == Pagina::Conexoes) {
            desenharConexoes();
        } else {
            desenharServico();
        }
        texto(LINES - 1, 0,
              "F1 - Incluir  F2 - Alterar  F3 - Configurar Serviço  F10 - Salvar  Esc - Sair  "
              "q - Fechar");
        refresh();
    }

    void desenharConexoes() {
        texto(2, 0, "Conexões (" + connectionListFile(c_.ambiente().paths).string() + ")", A_BOLD);
        const std::vector<std::string> titulos = {"IP",   "USUARIO", "PORTA",         "BANCO",
                                                  "CNPJ", "IDT",     "STATUS CONEXÃO"};
        for (std::size_t i = 0; i < titulos.size(); ++i) {
            texto(kLinhaInicioGrid - 1, static_cast<int>(i) * kColunaLargura, titulos[i],
                  A_UNDERLINE);
        }
        const auto& grid = c_.grid();
        // A reload can shrink the grid: with row 2 selected and two rows left, the selection
        // becomes 1. This runs before each key is read on this page, so the handlers may index the
        // grid with selecionada_ once they know it is not empty.
        if (!grid.empty()) selecionada_ = std::min(selecionada_, grid.size() - 1);
        for (std::size_t r = 0; r < grid.size(); ++r) {
            const LinhaGrid& g = grid[r];
            // The values must follow the order of titulos, since both are placed by index. A
            // missing IDT shows as a blank cell.
            const std::vector<std::string> v = {
                g.ip,    g.usuario, g.porta, g.banco, g.cnpj, g.idt ? std::to_string(*g.idt) : "",
                g.status};
            const attr_t a = r == selecionada_ ? COLOR_PAIR(kParDestaque) | A_REVERSE : A_NORMAL;
            // The last column, the status, is left whole because nothing stands to its right;
            // texto clips it at the screen edge.
            for (std::size_t i = 0; i < v.size(); ++i) {
                texto(kLinhaInicioGrid + static_cast<int>(r), static_cast<int>(i) * kColunaLargura,
                      i + 1 == v.size() ? v[i] : v[i].substr(0, kColunaLargura - 1), a);
            }
        }
        int x = 0;
        const int y = LINES - 3;
        botao(y, x, "a Adicionar", true);
        botao(y, x, "x Excluir", !grid.empty());
        botao(y, x, "c Configurar", true);
        botao(y, x, "e CNPJ", !grid.empty());
        botao(y, x, "i IDT", !grid.empty());
    }

    void desenharServico() {
        texto(2, 0, "Configuração Vintora", A_BOLD);
        // tratarServico asks the same botoes(), so a button drawn as disabled also ignores its
        // key.
        const Botoes b = c_.botoes();
        int x = 0;
        botao(3, x, "n Instalar Serviço", b.instalar);
        botao(3, x, "u Desinstalar Serviço", b.desinstalar);
        botao(3, x, "s Iniciar Serviço", b.iniciar);
        botao(3, x, "p Parar Serviço", b.parar);
        botao(3, x, "k Configura Conexão", b.conexao);
        texto(4, 0, std::string(c_.atualizarLog() ? "[X]" : "[ ]") + " l Atualizar Log");
        const std::vector<std::string> linhas = linhasDe(c_.textoLog());
        // Shows the tail of the log. With 24 screen rows, 16 lines fit: a log of 100 starts at
        // index 84 and fills rows 5 to 20, above the status bar on row 22. A screen under 8 rows
        // gives height 0 and shows none.
        const int altura = std::max(0, LINES - 8);
        const std::size_t inicio =
            linhas.size() > static_cast<std::size_t>(altura) ? linhas.size() - altura : 0;
        for (std::size_t i = inicio; i < linhas.size(); ++i) {
            texto(5 + static_cast<int>(i - inicio), 0, linhas[i]);
        }
        texto(LINES - 2, 0, c_.status(), A_REVERSE);
    }

    // False when the window is to close.
    bool tratar(int tecla) {
        // Closing and F3 are handled before the split by page, so they work on both.
        if (tecla == 'q' || tecla == 'Q') return false;
        if (tecla == KEY_F(3)) {
            c_.ConfigurarServicoF3();
            return true;
        }
        if (c_.pagina() == Pagina::Conexoes) {
            tratarConexoes(tecla);
        } else {
            tratarServico(tecla);
        }
        return true;
    }

    void tratarConexoes(int tecla) {
        const std::size_t n = c_.grid().size();
        switch (tecla) {
            case KEY_UP:
                if (selecionada_ > 0) --selecionada_;
                break;
            case KEY_DOWN:
                // Written as an addition because n is unsigned: n - 1 would wrap to a huge value
                // on an empty grid.
                if (selecionada_ + 1 < n) ++selecionada_;
                break;
            case 'a':
                janelaConexao();
                // Reloads however the connection window was left, even when nothing was saved.
                c_.RecarregarConexoes();
                break;
            case 'x':
                // The question to the user is asked inside Excluir. The selection is put back in
                // range at the next draw.
                if (n > 0) c_.Excluir(selecionada_);
                break;
            case 'c':
                c_.Configurar();
                break;
            case 'e':
                if (n > 0) {
                    // Esc leaves the row untouched, while Enter on an empty box passes an empty
                    // CNPJ on.
                    if (auto v = pedirTexto("CNPJ (##.###.###/####-##):",
                                            c_.grid()[selecionada_].cnpj)) {
                        c_.EditarCnpj(selecionada_, *v);
                    }
                }
                break;
            case 'i':
                if (n > 0) editarIdt();
                break;
            default:
                break;
        }
    }

    // Enter on an empty box clears the IDT and Esc keeps it. Text that is not a whole number in
    // the range of int is dropped without a message.
    void editarIdt() {
        const auto& atual = c_.grid()[selecionada_].idt;
        auto v = pedirTexto("IDT:", atual ? std::to_string(*atual) : "");
        if (!v) return;
        if (v->empty()) {
            c_.EditarIdt(selecionada_, std::nullopt);
            return;
        }
        try {
            std::size_t usado = 0;
            const int idt = std::stoi(*v, &usado);
            // stoi stops at the first character it cannot use: "12a" yields 12 with usado 2, not
            // 3, so it is refused. Text without leading digits, or a number too large, throws
            // instead and ends in the empty handler.
            if (usado == v->size()) c_.EditarIdt(selecionada_, idt);
        } catch (const std::exception&) {
        }
    }

    void tratarServico(int tecla) {
        // Taken once, before any action, so the state changed by one command cannot enable another
        // for the same key.
        const Botoes b = c_.botoes();
        if (tecla == 'n' && b.instalar) c_.Instalar();
        if (tecla == 'u' && b.desinstalar) c_.Desinstalar();
        if (tecla == 's' && b.iniciar) c_.Iniciar();
        if (tecla == 'p' && b.parar) c_.Parar();
        if (tecla == 'k' && b.conexao) c_.ConfiguraConexao();
        if (tecla == 'l') c_.setAtualizarLog(!c_.atualizarLog());
    }

    // The connection window, modal: Ip, Porta, Conectar, then the databases, Salvar, Novo banco.
    void janelaConexao() {
        // It keeps a reference to the environment, which lives in c_ and so outlasts it. Each
        // opening starts unconnected.
        ConexaoController cc(c_.ambiente());
        std::size_t sel = 0;
        // Blocks on keys while this window is open, so the log and the running restores wait until
        // it closes. Every exit from the loop reaches the call at the end that brings the interval
        // back.
        timeout(-1);
        while (true) {
            erase();
            texto(0, 0, "Configurações Conexão Banco de Dados", A_BOLD | A_REVERSE);
            texto(2, 0, "Ip:    " + cc.ip + (cc.conectado() ? "" : "   (i altera)"));
            texto(3, 0, "Porta: " + cc.porta + (cc.conectado() ? "" : "   (o altera)"));
            int x = 0;
            if (!cc.conectado()) {
                botao(5, x, "Enter Conectar", true);
            } else {
                texto(5, 0, "Nome Banco", A_UNDERLINE);
                const auto& bancos = cc.bancos();
                if (!bancos.empty()) sel = std::min(sel, bancos.size() - 1);
                for (std::size_t i = 0; i < bancos.size(); ++i) {
                    texto(6 + static_cast<int>(i), 2, bancos[i],
                          i == sel ? COLOR_PAIR(kParDestaque) | A_REVERSE : A_NORMAL);
                }
                x = 0;
                botao(LINES - 3, x, "s Salvar", !bancos.empty());
                botao(LINES - 3, x, "n Novo banco", true);
            }
            texto(LINES - 1, 0, "Esc - Fechar");
            refresh();
            const int tecla = getch();
            if (tecla == kTeclaEsc) break;
            // Until connected, only the address keys and Enter count; the continue keeps the
            // database keys below from acting on an empty list.
            if (!cc.conectado()) {
                if (tecla == 'i') {
                    if (auto v = pedirTexto("Ip", cc.ip)) cc.ip = *v;
                } else if (tecla == 'o') {
                    if (auto v = pedirTexto("Porta", cc.porta)) cc.porta = *v;
                } else if (tecla == '\n' || tecla == KEY_ENTER) {
                    if (cc.Conectar()) {
                        const auto& b = cc.bancos();
                        // Starts on the database the controller suggests, or on the first one if
                        // the list lacks it.
                        auto it = std::find(b.begin(), b.end(), cc.bancoPreSelecionado());
                        sel = it == b.end() ? 0 : static_cast<std::size_t>(it - b.begin());
                    }
                }
                continue;
            }
            if (tecla == KEY_UP && sel > 0) --sel;
            if (tecla == KEY_DOWN && sel + 1 < cc.bancos().size()) ++sel;
            // The empty test must come before the index. A failed Salvar keeps the window open so
            // that another database can be tried.
            if (tecla == 's' && !cc.bancos().empty() && cc.Salvar(cc.bancos()[sel])) break;
            if (tecla == 'n') {
                // Only a name that already exists asks again; Esc, an empty name, success and
                // failure all leave the loop.
                while (true) {
                    auto nome = pedirTexto("Digite o nome do banco :", "");
                    if (!nome) break;
                    if (cc.NovoBanco(*nome) != ResultadoNovoBanco::Existe) break;
                }
                // The controller dies with this window while the restore may go on, so its process
                // is copied to a list that executar checks.
                if (cc.ultimaRestauracao.iniciado()) restauracoes_.push_back(cc.ultimaRestauracao);
            }
        }
        timeout(kIntervaloTimerMs);
    }

    ConfiguradorController& c_;
    std::size_t selecionada_ = 0;
    std::vector<ProcessoFilho> restauracoes_;
};

}  // namespace

// Fills in only the hooks the caller left empty. Declaration order sets lifetimes: sistema is used
// through a pointer and must outlive the controller, and tela must exist before executar because
// the default boxes need curses running.
int runConfigurator(ConfiguradorAmbiente ambiente) {
    ExecutorSistema sistema;
    if (!ambiente.executor) ambiente.executor = &sistema;
    if (!ambiente.aguardar) {
        ambiente.aguardar = [](int ms) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        };
    }
    if (!ambiente.mostrar) ambiente.mostrar = mostrarCaixa;
    if (!ambiente.confirmar) ambiente.confirmar = perguntar;
    Tela tela;
    ConfiguradorController controller(std::move(ambiente));
    return Janela(controller).executar();
}

}  // namespace talvery::service
