// Reading the connection list and connecting the local databases.
#include "service/connections.hpp"

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/utf8.hpp"
#include "service/arquivo_privado.hpp"
#include "service/dm_principal.hpp"
#include "service/error_class.hpp"
#include "service/schema_scripts.hpp"
#include "service/sql_text.hpp"

namespace talvery::service {

namespace {

using utf8::appendUtf8;
using utf8::decodeUtf8;
using utf8::isUtf8;
using utf8::kFirstSupplementary;
using utf8::kLowSurrogateFirst;
using utf8::kSurrogateFirst;
using utf8::kSurrogateLast;

// Each mark's size is also the number of bytes textOf cuts off, so a constant here must hold the
// mark and nothing else.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr std::size_t kCampoSenha = 4;  // field 5, counted from 0
// Takes the place of an unpaired surrogate, which UTF-8 cannot encode.
constexpr char32_t kReplacement = 0xFFFD;
constexpr unsigned kLow8Bits = 0xFF;
constexpr unsigned kLow10Bits = 0x3FF;
constexpr const char* kHexDigits = "0123456789abcdef";

// Gives one field more than there are separators, so "a::b" gives "a", "" and "b", and an empty
// text gives one empty field. At the last field end is npos, and substr cuts the oversized length
// down to what is left.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        fields.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

// A Latin-1 byte has the value of its code point, so byte E9 becomes U+00E9, written as C3 A9. The
// cast to unsigned char matters where char is signed: without it, bytes from 80 up would turn into
// huge code points.
std::string latin1ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) appendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    // The bound i + 1 leaves out an odd last byte, which would be half a unit.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        // A high surrogate is joined with the next unit only when four bytes are left and that
        // unit is a low surrogate. D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600 in
        // hexadecimal. The extra step of 2 skips the low half, which would otherwise be read again
        // as unpaired.
        if (cp >= kSurrogateFirst && cp < kLowSurrogateFirst && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= kLowSurrogateFirst && low <= kSurrogateLast) {
                cp = kFirstSupplementary + ((cp - kSurrogateFirst) << 10) +
                     (low - kLowSurrogateFirst);
                i += 2;
            }
        }
        // A joined pair is at or above kFirstSupplementary, so only a surrogate left without its
        // partner gets here.
        if (cp >= kSurrogateFirst && cp <= kSurrogateLast) cp = kReplacement;
        appendUtf8(out, cp);
    }
    return out;
}

// The text as UTF-16 code units; a byte that is not part of well-formed UTF-8 counts as the
// Latin-1 character of that value.
std::vector<char16_t> utf16Units(std::string_view s) {
    std::vector<char16_t> units;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        // The loop counts on decodeUtf8 moving i past the character it decodes; only the failing
        // branch steps on by itself, one byte at a time.
        if (const auto decoded = decodeUtf8(s, i)) {
            cp = *decoded;
        } else {
            cp = static_cast<unsigned char>(s[i++]);
        }
        // The reverse of the joining in utf16ToUtf8: 1F600 less 10000 is F600, whose upper bits 3D
        // give D83D and whose low ten bits 200 give DE00.
        if (cp >= kFirstSupplementary) {
            cp -= kFirstSupplementary;
            units.push_back(static_cast<char16_t>(kSurrogateFirst + (cp >> 10)));
            units.push_back(static_cast<char16_t>(kLowSurrogateFirst + (cp & kLow10Bits)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    return units;
}

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error("Não foi possível abrir o arquivo \"" + file.string() + "\"");
    std::ostringstream buffer;
    // An empty file inserts nothing, which marks buffer as failed but not in, so it comes back as
    // an empty string and not as an error.
    buffer << in.rdbuf();
    if (in.bad()) throw Error("Não foi possível ler o arquivo \"" + file.string() + "\"");
    return buffer.str();
}

// The marks are tested before isUtf8 because they decide the encoding by themselves; Latin-1 is
// the last resort, as any byte sequence can be read as Latin-1.
std::string textOf(const std::string& bytes) {
    const std::string_view view(bytes);
    if (view.starts_with(kUtf8Bom)) return std::string(view.substr(kUtf8Bom.size()));
    if (view.starts_with(kUtf16LeBom)) return utf16ToUtf8(view.substr(kUtf16LeBom.size()), false);
    if (view.starts_with(kUtf16BeBom)) return utf16ToUtf8(view.substr(kUtf16BeBom.size()), true);
    return isUtf8(view) ? bytes : latin1ToUtf8(view);
}

}  // namespace

LinhaConexao LinhaConexao::ler(std::string_view linha) {
    auto campos = split(linha, kSeparadorCampos);
    if (campos.size() < kCamposObrigatorios) {
        // A line refused here has at most two separators, so linhaConexaoParaLog puts it into the
        // message whole.
        throw LinhaConexaoInvalida(
            "Linha de conexão inválida (esperados tipo:servidor:porta:banco[:senha]): " +
            linhaConexaoParaLog(linha));
    }
    // The size check above makes these four indexes valid. The fields are moved out, so from here
    // on only campos[4] and later may be read.
    LinhaConexao out{
        std::move(campos[0]), std::move(campos[1]), std::move(campos[2]), std::move(campos[3]), {}, {}};
    if (campos.size() > kCampoSenha) out.senha = std::move(campos[kCampoSenha]);
    // Each field gets its separator back in front: "POSTGRES:srv:5432:loja:abc:x:y" gives senha
    // "abc" and resto ":x:y".
    for (std::size_t i = kCampoSenha + 1; i < campos.size(); ++i) {
        out.resto += kSeparadorCampos;
        out.resto += campos[i];
    }
    return out;
}

// Cuts before the fourth separator without parsing, so it also serves lines that LinhaConexao::ler
// refuses. "POSTGRES:srv:5432:loja:abc" becomes "POSTGRES:srv:5432:loja".
std::string linhaConexaoParaLog(std::string_view linha) {
    std::size_t separators = 0;
    for (std::size_t i = 0; i < linha.size(); ++i) {
        if (linha[i] == kSeparadorCampos && ++separators == kCamposObrigatorios) {
            return std::string(linha.substr(0, i));
        }
    }
    return std::string(linha);
}

std::filesystem::path connectionListFile(const Paths& paths) {
    return paths.conf() / kConnectionListFileName;
}

namespace {

// Empty lines keep their place: "a", CR LF, CR LF, "b" gives "a", "" and "b". An empty text gives
// no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // CR LF, LF and a lone CR each end a line.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::string> CarregarCaminhos(const Paths& paths) {
    return linesOf(textOf(fileBytes(connectionListFile(paths))));
}

// Differs from CarregarCaminhos only in how the bytes are read. Only a refusal is rethrown under
// the list's own type, with the file named; other exceptions pass unchanged.
std::vector<std::string> CarregarCaminhosDoServico(const Paths& paths,
                                                   std::string_view contaServico) {
    const std::filesystem::path file = connectionListFile(paths);
    try {
        return linesOf(textOf(lerArquivoSegredo(file, contaServico)));
    } catch (const ArquivoSegredoRecusado& e) {
        throw ListaConexoesRecusada("Lista de conexões " + file.string() + ": " + e.what());
    }
}

std::string GerarSenhaBanco(std::string_view texto, std::string_view chave) {
    const auto text = utf16Units(texto);
    const auto key = utf16Units(chave);
    std::string out;
    out.reserve(2 * text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both sides are cut to 8 bits, so value stays below 256 and each unit gives exactly two
        // digits. "A" (41) with key "!" (21) gives "60".
        unsigned value = text[i] & kLow8Bits;
        if (!key.empty()) value ^= key[i % key.size()] & kLow8Bits;
        out.push_back(kHexDigits[value >> 4]);
        out.push_back(kHexDigits[value & 0xF]);
    }
    return out;
}

void ConfigurarConexao(Tdmp& dmp, std::string_view Servidor, std::string_view Banco,
                       std::string_view Senha, std::string_view Porta) {
    // ConnectionParams takes host, port, database, user, password, while this function takes the
    // port last and CriarConexao takes it third. All are strings, so a swapped pair would still
    // compile.
    dmp.ConectParams =
        db::ConnectionParams{std::string(Servidor), std::string(Porta), std::string(Banco),
                             std::string(kUsuarioPostgres), std::string(Senha)};
}

void conectarConect(Tdmp& dmp) { dmp.Conectar(); }

void ConectarBanco(Tdmp& dmp, const DatabasePasswordSettings& senhas, std::string_view linha) {
    dmp.logRetorno(linhaConexaoParaLog(linha));
    // Closed before the line is parsed: when LinhaConexao::ler throws, Conect no longer holds the
    // previous line's database.
    dmp.Conect.close();
    const LinhaConexao campos = LinhaConexao::ler(linha);
    // Does not choose how to connect, as both attempts below run for any kind; it decides the
    // database name given to ExecutarScripts.
    dmp.isPostgresSql = campos.tipo == kTipoPostgres;

    const std::string derivada = GerarSenhaBanco(senhas.seed, senhas.key);
    ConfigurarConexao(dmp, campos.servidor, campos.banco, derivada, campos.porta);
    try {
        conectarConect(dmp);
    } catch (const std::exception& e) {
        dmp.logRetorno(NomeClasseErro(e) + " Erro.1 Ao Conectar ao banco de dados : " + e.what());
        try {
            const std::string& senha = campos.senhaOuReserva(senhas.fallbackPassword);
            ConfigurarConexao(dmp, campos.servidor, campos.banco, senha, campos.porta);
            conectarConect(dmp);
            // The next connect succeeds at the first attempt. Only the SCRAM verifier travels,
            // so the password itself is in no statement and no server log.
            dmp.Conect.exec("ALTER ROLE postgres PASSWORD " +
                            literalSql(dmp.Conect.encryptPassword(derivada, kUsuarioPostgres)));
            // Later reconnects of this line (the start time, the closing status) go in with
            // the password the role has now.
            dmp.ConectParams.password = derivada;
        } catch (const std::exception& e2) {
            dmp.logRetorno(NomeClasseErro(e2) +
                           " Erro Ao Conectar ao banco de dados : " + e2.what());
            dmp.ApagaProcessos("");
        }
    }

    // Outside the try blocks, so a failure here reaches the caller and skips the steps that
    // follow.
    ExecutarScriptsCorrecao(dmp);
    ExecutarScripts(dmp, dmp.isPostgresSql ? campos.banco : std::string());
    RemoverIndicesDuplicados(dmp);
    CorrigirPromocaoItem(dmp);

    const db::Result encoding = dmp.Conect.exec("show client_encoding");
    // Logged last, so this entry shows that the schema steps before it ran without throwing.
    dmp.logRetorno(encoding.getText(0, 0));
}

db::Connection CriarConexao(bool& Conectado, std::string_view Servidor, std::string_view Banco,
                            std::string_view Porta, std::string_view Senha,
                            std::string_view Usuario) {
    // Set first, so that an exception at any later point leaves it false.
    Conectado = false;
    try {
        db::Connection conn =
            abrirConexaoNomeada({std::string(Servidor), std::string(Porta), std::string(Banco),
                       std::string(Usuario), std::string(Senha)});
        Conectado = conn.isAlive();
        return conn;
    } catch (...) {
        return db::Connection();
    }
}

}  // namespace talvery::service
