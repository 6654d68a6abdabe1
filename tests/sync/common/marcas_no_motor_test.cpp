// Every upload of the steps marks through the upload engine: a scan of the program's source for
// statements outside the engine that write a column some upload's mark writes, and for calls of
// the hand-made send-and-mark pieces. What it finds outside the engine is listed with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace talvery::sync::test {
namespace {

namespace fs = std::filesystem;

const fs::path kFontes = TALVERY_SOURCE_DIR;

// The engine itself, and the older send-and-mark pieces it replaces (kept until nothing calls
// them): what they write is what this check looks for elsewhere.
const std::set<std::string> kDoMotor = {"sync/common/envio.cpp", "sync/common/aceite.cpp",
                                        "sync/common/confirma_enviado.cpp"};

struct Fonte {
    std::string caminho;                // below src/
    std::string codigo;                 // comments removed, each literal a `""`
    std::vector<std::string> literais;  // the literals' texts, in order
};

std::string ler(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits a source file into its code, with comments removed and each string literal left as
// one `""` (literals only whitespace or comments apart count as one, as the compiler joins
// them), and its literals' texts, the k-th for the k-th `""`.
Fonte separa(std::string caminho, const std::string& texto) {
    Fonte f{std::move(caminho), std::string(), {}};
    std::string atual;
    bool juntando = false;
    const auto literal = [&](std::string_view parte) {
        if (!juntando) f.codigo += " \"\" ";
        atual += parte;
        juntando = true;
    };
    std::size_t i = 0;
    while (i < texto.size()) {
        const char c = texto[i];
        if (texto.compare(i, 2, "//") == 0) {
            const std::size_t fim = texto.find('\n', i);
            i = fim == std::string::npos ? texto.size() : fim;
        } else if (texto.compare(i, 2, "/*") == 0) {
            const std::size_t fim = texto.find("*/", i + 2);
            i = fim == std::string::npos ? texto.size() : fim + 2;
        } else if (texto.compare(i, 2, "R\"") == 0 &&
                   (i == 0 || !std::isalnum(static_cast<unsigned char>(texto[i - 1])))) {
            const std::size_t abre = texto.find('(', i + 2);
            const std::string fimRaw = ")" + texto.substr(i + 2, abre - i - 2) + "\"";
            const std::size_t fim = texto.find(fimRaw, abre);
            literal(std::string_view(texto).substr(abre + 1, fim - abre - 1));
            i = fim + fimRaw.size();
        } else if (c == '"' || c == '\'') {
            std::size_t j = i + 1;
            while (j < texto.size() && texto[j] != c) j += texto[j] == '\\' ? 2 : 1;
            if (c == '"') {
                literal(std::string_view(texto).substr(i + 1, j - i - 1));
            } else {
                f.codigo += " ' ' ";
            }
            i = j + 1;
        } else {
            if (!std::isspace(static_cast<unsigned char>(c)) && juntando) {
                f.literais.push_back(std::exchange(atual, {}));
                juntando = false;
            }
            f.codigo += c;
            ++i;
        }
    }
    if (juntando) f.literais.push_back(std::move(atual));
    return f;
}

// The program's sources: the steps, the service around them (the login among them) and the
// composition root.
const std::vector<Fonte>& fontes() {
    static const std::vector<Fonte> todas = [] {
        std::vector<Fonte> v;
        for (const char* pasta : {"sync", "service", "app"}) {
            for (const auto& e : fs::recursive_directory_iterator(kFontes / pasta)) {
                const std::string ext = e.path().extension().string();
                if (!e.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
                v.push_back(
                    separa(fs::relative(e.path(), kFontes).generic_string(), ler(e.path())));
            }
        }
        std::sort(v.begin(), v.end(),
                  [](const Fonte& a, const Fonte& b) { return a.caminho < b.caminho; });
        return v;
    }();
    return todas;
}

std::string minusculas(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The columns a SET clause writes, lower case, without their table.
std::set<std::string> alvos(const std::string& conjunto) {
    static const std::regex kAlvo(R"((?:^|,)\s*(?:[A-Za-z_]\w*\.)?([A-Za-z_]\w*)\s*=)");
    std::set<std::string> colunas;
    for (auto it = std::sregex_iterator(conjunto.begin(), conjunto.end(), kAlvo);
         it != std::sregex_iterator(); ++it) {
        colunas.insert(minusculas((*it)[1].str()));
    }
    return colunas;
}

// The SET clauses of the UPDATE statements a literal holds (up to its WHERE or FROM), by
// table, lower case.
std::vector<std::pair<std::string, std::string>> atualizacoes(const std::string& literal) {
    static const std::regex kUpdate(R"(\bupdate\s+([A-Za-z_][\w.]*)\s+set\s+)", std::regex::icase);
    static const std::regex kFim(R"(\b(where|from|returning)\b)", std::regex::icase);
    std::vector<std::pair<std::string, std::string>> v;
    for (auto it = std::sregex_iterator(literal.begin(), literal.end(), kUpdate);
         it != std::sregex_iterator(); ++it) {
        const std::string resto =
            literal.substr(static_cast<std::size_t>(it->position() + it->length()));
        std::smatch fim;
        const std::string conjunto =
            std::regex_search(resto, fim, kFim) ? resto.substr(0, fim.position()) : resto;
        v.emplace_back(minusculas((*it)[1].str()), conjunto);
    }
    return v;
}

// What marks a row sent, stores its cloud identifier or the state its upload leaves: the
// columns the engine's declarations mark (their SET clauses as written in the steps, of the
// row and of its child rows, and the registrations' identifiers), and the sent flags and cloud
// identifiers by the names the schema gives them, for marks declared through a constant.
std::set<std::string> colunasDeMarca() {
    // What stands before the literal of a declared mark.
    static const std::regex kDeclarada(
        R"((conjunto|identifica|\.marca)\s*=\s*\{?\s*(\.conjunto\s*=\s*)?$)");
    std::set<std::string> colunas;
    for (const Fonte& f : fontes()) {
        const std::string& c = f.codigo;
        std::size_t k = 0;
        for (std::size_t p = c.find("\"\""); p != std::string::npos && k < f.literais.size();
             p = c.find("\"\"", p + 2), ++k) {
            constexpr std::size_t kAntes = 48;
            const std::size_t de = p > kAntes ? p - kAntes : 0;
            if (std::regex_search(c.substr(de, p - de), kDeclarada)) {
                for (const auto& col : alvos(f.literais[k])) colunas.insert(col);
            }
        }
    }
    return colunas;
}

bool ehColunaDeMarca(const std::set<std::string>& declaradas, const std::string& coluna) {
    static const std::regex kPorNome(
        R"(^(\w*integracaoweb|\w*_(fl|bl|ds)_integracao(_?web)?|\w*_fl_enviad[oa]|\w*vintoraweb|\w*_fl_integrado|idt|\w+_cd_idt|ven_cd_venda)$)");
    return declaradas.contains(coluna) || std::regex_match(coluna, kPorNome);
}

struct Achado {
    std::string caminho;
    std::string tabela;
    std::string coluna;
    bool operator<(const Achado& o) const {
        return std::tie(caminho, tabela, coluna) < std::tie(o.caminho, o.tabela, o.coluna);
    }
};

// A statement outside the engine that writes a mark's column, and why it may: a download
// writing the cloud's own values, a follow-up the engine runs in its mark's transaction, a
// row the site makes pending (a mark's opposite), or an operation named by the program's
// design that nothing in the program calls (checked below).
struct Permitido {
    Achado achado;
    const char* razao;
    const char* semChamada = nullptr;  // the function that holds it, which nothing may call
};

const std::vector<Permitido>& permitidos() {
    static const std::vector<Permitido> v = {
        {{"sync/fuel/bico_consultar_item.cpp", "bombas", "bic_fl_integracaoweb"},
         "download: a nozzle written from the cloud's record is in step with it"},
        {{"sync/fuel/enviar_trevon_web.cpp", "medidor_tanque", "med_cd_idt"},
         "download: ConfirmaTrevonWeb stores the cloud's number of a gauge the empty table was"
         " filled with (AtualizaMedidorTanque)"},
        {{"sync/fuel/enviar_trevon_web.cpp", "medidor_tanque", "med_fl_integracaoweb"},
         "download: the same gauge, in step with the cloud"},
        {{"sync/fuel/enviar_concentrador.cpp", "concentrador", "con_cd_idt"},
         "download: ConfirmaConcentrador stores the cloud's code of a concentrator the empty"
         " table was filled with (AtualizaConcentrador)"},
        {{"sync/fuel/enviar_concentrador.cpp", "concentrador", "con_cd_concentrador"},
         "download: the same concentrator, registered under the cloud's code"},
        {{"sync/fuel/enviar_concentrador.cpp", "concentrador", "con_fl_integracaoweb"},
         "download: the same concentrator, in step with the cloud"},
        {{"sync/tills/envia_fechamento_caixa.cpp", "fechacaixa", "integracaoweb"},
         "the closing's `marcada` follow-up, run by the engine in the mark's transaction once"
         " the closing was marked as sent: the till's other rows of the same day, shift and"
         " terminal are the same till"},
        {{"sync/tills/caixa_atualiza_notas_pendentes.cpp", "fechacaixa", "cai_cd_notas_pendentes"},
         "the count's `marcada` follow-up, run by the engine in the mark's transaction: the"
         " till's other rows of the same cloud identifier take the count that went up"},
        {{"sync/tills/concilia_vales.cpp", "creditoscliente", "val_cd_vale"},
         "download: the voucher reconciliation stores the cloud's identifier of a voucher the"
         " cloud's list names"},
        {{"service/configurator/configurator_controller.cpp", "public.empresa", "idt"},
         "the configurator stores the company's identifiers the installer enters"},
        {{"sync/company/enviar_config_pista.cpp", "configpista", "integracaoweb"},
         "sets the row pending ('N'): the site's change goes up, nothing is marked sent"},
        {{"sync/company/enviar_sistema_dispositivo.cpp", "sistema_dispositivo",
          "sid_bl_integracao"},
         "the device's own registration sets its row pending (false): nothing is marked sent"},
    };
    return v;
}

// How often `nome(` stands in the code of the program's sources, and of the rest of src/.
std::size_t chamadas(const std::string& nome) {
    const std::regex r("\\b" + nome + "\\s*\\(");
    std::size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(kFontes)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
        const std::string codigo = separa("", ler(e.path())).codigo;
        n += static_cast<std::size_t>(std::distance(
            std::sregex_iterator(codigo.begin(), codigo.end(), r), std::sregex_iterator()));
    }
    return n;
}

TEST(MarcasNoMotor, TheScanReadsTheEnginesDeclarations) {
    const std::set<std::string> declaradas = colunasDeMarca();
    // A few marks as the steps declare them, of rows, child rows and registrations.
    for (const char* coluna : {"vlf_integracaoweb", "saq_ds_integracaoweb", "car_fl_enviado",
                               "sae_cd_idt", "pdv_bl_alterado", "sat_fl_vintoraweb"}) {
        EXPECT_TRUE(declaradas.contains(coluna)) << coluna;
    }
    // And the statements it looks at, as the compiler joins their literals.
    const Fonte f = separa("x.cpp",
                           "const char* k = \"update T set a = 1, \"  // x\n"
                           "  \"t.b_fl_enviado = 'S' where c = $1\"; int y = 'q';");
    ASSERT_EQ(f.literais.size(), 1u);
    const auto u = atualizacoes(f.literais[0]);
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0].first, "t");
    EXPECT_EQ(alvos(u[0].second), (std::set<std::string>{"a", "b_fl_enviado"}));
}

// No statement outside the engine writes what an upload's mark writes, but those listed with
// their reasons; a listed one that is gone must leave the list too.
TEST(MarcasNoMotor, NoStatementOutsideTheEngineWritesAMarkButThoseListed) {
    const std::set<std::string> declaradas = colunasDeMarca();
    std::set<Achado> achados;
    for (const Fonte& f : fontes()) {
        if (kDoMotor.contains(f.caminho)) continue;
        for (const std::string& literal : f.literais) {
            for (const auto& [tabela, conjunto] : atualizacoes(literal)) {
                for (const std::string& coluna : alvos(conjunto)) {
                    if (ehColunaDeMarca(declaradas, coluna)) {
                        achados.insert({f.caminho, tabela, coluna});
                    }
                }
            }
        }
    }
    std::set<Achado> listados;
    for (const Permitido& p : permitidos()) listados.insert(p.achado);
    for (const Achado& a : achados) {
        EXPECT_TRUE(listados.contains(a)) << "a mark outside the upload engine: " << a.caminho
                                          << ": update " << a.tabela << " set " << a.coluna;
    }
    for (const Achado& a : listados) {
        EXPECT_TRUE(achados.contains(a)) << "listed but gone: " << a.caminho << ": " << a.coluna;
    }
}

// A confirmation by key that the design keeps is called by nothing: its declaration and its
// definition are all the program holds of it.
TEST(MarcasNoMotor, TheConfirmationsByKeyLeftOutsideTheEngineAreCalledByNothing) {
    std::set<std::string> funcoes;
    for (const Permitido& p : permitidos()) {
        if (p.semChamada) funcoes.insert(p.semChamada);
    }
    for (const std::string& f : funcoes) EXPECT_EQ(chamadas(f), 2u) << f;
}

// No step sends and marks by hand: the older pieces are called by nothing outside the engine's
// own files, and a plain send of a step reads the cloud's answer or sends what no mark follows.
TEST(MarcasNoMotor, NoStepCallsTheHandMadeSendAndMarkPieces) {
    const std::regex kProibida(
        R"(\b(ConfirmaComoLido|RegistraComoLido|EnviaLinhas\w*|EnviaEntidadesLidas|LinhasLidas)\b)");
    const std::regex kEnviaAceito(R"(\bEnviaAceito\s*\()");
    const std::regex kConfirmaDoDao(R"(\b\w+Dao::Confirma\w*\s*\()");
    // The plain sends of the steps, each a question whose answer the step reads (nothing is
    // marked), or a send the design leaves without a mark.
    const std::map<std::string, const char*> kEnviosSemMarca = {
        {"sync/common/preenche_vazia.hpp", "asks for the list an empty table is filled with"},
        {"sync/tills/atualiza_sequencias.cpp", "asks for the last number used"},
        {"sync/tills/atualiza_banco.cpp", "asks for the database version"},
        {"sync/tills/atualiza_sequencia_nfce.cpp", "asks for the last NFC-e number"},
        {"sync/tills/atualizar_tabela_caixa.cpp", "asks for the till table"},
        {"sync/tills/atualiza_conta.cpp", "asks for the accounts"},
        {"sync/tills/atualiza_plano_conta_transacao.cpp", "asks for the chart of accounts"},
        {"sync/customers/atualiza_lista_negra.cpp", "asks for the blocked list"},
        {"sync/prices/atualiza_cartoes_preco.cpp", "asks for the price cards, sending a count"},
        {"sync/fiscal/documentos_fiscais.cpp",
         "AtualizaNfcNaoEnviadas: the cloud names the cancelled NFC-e whose XML it lacks and is"
         " sent those; nothing local is marked, the cloud asks again until it has them"},
    };
    // A data-access confirmation a step calls where it marks nothing.
    const std::map<std::string, const char*> kConfirmacoesSemMarca = {
        {"sync/sales/inclui_venda.cpp",
         "ConfirmaVendaEnviada with an identifier below 1 only logs that the sale stays"},
    };
    for (const Fonte& f : fontes()) {
        if (kDoMotor.contains(f.caminho) || f.caminho.starts_with("sync/common/confirma_enviado") ||
            f.caminho.starts_with("sync/common/aceite")) {
            continue;
        }
        EXPECT_FALSE(std::regex_search(f.codigo, kProibida)) << f.caminho;
        if (std::regex_search(f.codigo, kEnviaAceito)) {
            EXPECT_TRUE(kEnviosSemMarca.contains(f.caminho))
                << "a send outside the engine: " << f.caminho;
        }
        if (std::regex_search(f.codigo, kConfirmaDoDao)) {
            EXPECT_TRUE(kConfirmacoesSemMarca.contains(f.caminho))
                << "a data-access mark outside the engine: " << f.caminho;
        }
    }
}

}  // namespace
}  // namespace talvery::sync::test
