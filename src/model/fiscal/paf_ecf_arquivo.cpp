// The register file of one printer and period: its records joined in file order, written into
// the month folder in Windows-1252 with CR LF line ends, plus the recorded-count checks and the
// software-house identification the file's R01 line draws on.
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "core/error.hpp"
#include "core/text.hpp"
#include "core/utf8.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/query.hpp"
#include "model/fiscal/paf_ecf.hpp"
#include "model/fiscal/reducao_z_consultas.hpp"
#include "service/utils/utils.hpp"

namespace talvery::model {

namespace {

using persistence::LocalContext;
using persistence::SqlParams;

// Joins the line builders' texts and the printer's R records into one text, splits it at its line
// ends and writes it out in Windows-1252. The selections run before the folder is created or an
// old file removed, so a failing query leaves the disk as it was. Apart from that path, it
// compares the row counts of six tables with those kept in REGISTROS_PAF, collects the software
// house's data, and sets the generator's year and month.
constexpr int kZ14 = 14;
constexpr std::size_t kSerieNoNome = 14;

db::Result consulta(const char* sql, const SqlParams& params = {}) {
    return LocalContext::connection().execPrepared(sql, persistence::boundValues(params));
}

// The column's text on the first row, empty without a row.
std::string primeira(const db::Result& r, std::string_view coluna) {
    return r.empty() ? std::string() : TextoColuna(r, 0, r.column(coluna));
}

// The marks go first so that they take up none of the 14 places: 12.345.678/0001-95 becomes
// 12345678000195. Cutting before the zero fill keeps a longer value to 14 characters.
std::string z14(std::string_view texto) {
    return utils::CompletaZerosEsquerda(Corta(RemoveMarcas(texto, Marcas::A), kZ14), kZ14);
}

// A part of the file name read from the database, kept to one name inside the month folder.
std::string parteDoNome(std::string texto) {
    for (char& c : texto) {
        // Compared as unsigned, because a plain char may be negative for the bytes of an accented
        // letter, which would then pass for control characters and be replaced.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) c = '_';
    }
    return texto;
}

std::string doisDigitos(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Splits at every CR, LF or CR LF pair.
std::vector<std::string> linhas(const std::string& texto) {
    // Starts with one empty line so that back() is valid from the first character. An empty text
    // therefore gives one empty line, and a break at the very end leaves an empty last one.
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

std::uint16_t valorOuZero(std::string_view texto) {
    const std::string_view aparado = text::trim(texto);
    return aparado.empty() ? 0 : static_cast<std::uint16_t>(utils::StrToInt(aparado));
}

}  // namespace

std::string ParaWindows1252(std::string_view utf8) {
    // The code points of bytes 0x80 to 0x9F; 0 where the code page has no character.
    static constexpr std::array<char32_t, 32> k80a9F = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // On success the decoder moves i past the character. On a malformed byte the step is made
        // here, or the loop would not end, and that byte becomes one "?".
        const std::optional<char32_t> cp = utf8::decodeUtf8(utf8, i);
        if (!cp) {
            ++i;
            out += '?';
            continue;
        }
        char byte = '?';
        // In these two ranges the byte equals the code point, so ç (U+00E7) is simply 0xE7.
        if (*cp < 0x80 || (*cp >= 0xA0 && *cp <= 0xFF)) {
            byte = static_cast<char>(*cp);
        } else {
            // The position in the table gives the byte: U+20AC is entry 0 and becomes 0x80, U+2019
            // is entry 18 and becomes 0x92. Without a match the "?" set above stays.
            for (std::size_t k = 0; k < k80a9F.size(); ++k)
                if (k80a9F[k] != 0 && k80a9F[k] == *cp) byte = static_cast<char>(0x80 + k);
        }
        out += byte;
    }
    return out;
}

std::filesystem::path TPAFECF::GeraArquivoRegistros(const std::filesystem::path& pPastaBase,
                                                    TDate pDataInicial, TDate pDataFinal,
                                                    bool pTipoE2Total,
                                                    const std::vector<TItemEstoque>* pCdsProdutos,
                                                    Integer pIdECF) {
    TU1 u1;
    TA2 a2;
    TREG_P2_E2 p2e2;
    TE3 e3;
    TB2 b2;
    TC2 c2;
    TH2 h2;
    TS2 s2;
    TS3 s3;
    // The order of these appends is the order of the records in the file. U1 comes first because
    // its line alone has no carriage return in front; each later line brings its own, so the parts
    // join without separators.
    std::string texto = u1.GeraLinha(pDataInicial, pDataFinal);
    texto += a2.GeraLinhas(pDataInicial, pDataFinal);
    texto += p2e2.Geralinhas(pDataInicial, pDataFinal, pTipoE2Total, pCdsProdutos);
    texto += e3.GeraLinha();
    texto += b2.GeraLinhas(pDataInicial, pDataFinal);
    texto += c2.GeraLinhas(pDataInicial, pDataFinal);
    texto += h2.GeraLInhas(pDataInicial, pDataFinal);
    texto += s2.GeraLinhas(pDataInicial, pDataFinal);
    texto += s3.GeraLinhas(pDataInicial, pDataFinal);
    texto += GeraTipoR(pDataInicial, pDataFinal, pIdECF);

    const DateTimeParts inicio = decodeDateTime(pDataInicial.days());
    // The folder follows the first day of the period: one from 5 March to 2 April 2024 goes into
    // MovimentoEcf03_2024, although the file name below carries the April date.
    const std::filesystem::path pasta = pPastaBase / ("MovimentoEcf" + doisDigitos(inicio.month) +
                                                      "_" + std::to_string(inicio.year));

    const db::Result ecf = consulta("SELECT CNI,ECFSERIE FROM ECF WHERE ECF.IDECF = $1", {pIdECF});
    const std::string serie = std::string(text::trim(primeira(ecf, "ecfserie")));
    const DateTimeParts fim = decodeDateTime(pDataFinal.days());
    // The name is the zero-filled CNI, the last 14 characters of the serial and the period's last
    // day, such as 31032024. The first day is not in it, so two periods of a printer that begin in
    // the same month and end on the same day share one file, and the later replaces the earlier.
    const std::string nome =
        parteDoNome(utils::CompletaZerosEsquerda(primeira(ecf, "cni"), 6) +
                    std::string(utf8::rightCharacters(serie, kSerieNoNome)) + doisDigitos(fim.day) +
                    doisDigitos(fim.month) + std::to_string(fim.year) + ".txt");

    std::error_code ec;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(pasta, ec);
    if (ec) throw Error("Nao foi possivel criar a pasta " + pasta.string() + ": " + ec.message());
    const std::filesystem::path caminho = pasta / nome;
    SalvaArquivo(linhas(texto), caminho);
    return caminho;
}

std::string TPAFECF::GeraTipoR(TDate pDataInicial, TDate pDataFinal, Integer pIdECF) {
    std::string out = "\r" + GeraR01(pIdECF, pDataInicial, pDataFinal, false);
    // The join only supplies the serial for the sort; being a left join, it also keeps rows whose
    // printer is not in ECF.
    const db::Result r = consulta(
        "SELECT TIPOR.TIPO, TIPOR.LINHA FROM TIPOR LEFT JOIN ECF ON TIPOR.IDECF = ECF.IDECF"
        " WHERE TIPOR.DATA BETWEEN $1 AND $2 AND TIPOR.IDECF = $3"
        " ORDER BY TIPOR.TIPO, ECF.ECFSERIE, TIPOR.ID, TIPOR.LINHA",
        {pDataInicial, pDataFinal, pIdECF});
    static constexpr std::array<std::string_view, 6> kTipos = {"R02", "R03", "R04",
                                                               "R05", "R06", "R07"};
    for (int i = 0; i < r.rows(); ++i) {
        const std::string tipo = r.isNull(i, r.column("tipo")) ? "" : r.getText(i, "tipo");
        // Only the start of the type counts, so "R02" followed by anything is copied. A stored R01
        // is left out, as that line has just been built afresh, and so is a null type. A copied
        // row with a null LINHA still adds an empty line.
        bool copia = false;
        for (std::string_view t : kTipos) copia = copia || tipo.starts_with(t);
        if (copia) out += "\r" + (r.isNull(i, r.column("linha")) ? "" : r.getText(i, "linha"));
    }
    return out;
}

std::string TPAFECF::GeraR01(Integer pIdECF, TDate pDataInicial, TDate pDataFinal,
                             bool /*pViolado*/) {
    const db::Result ecf = consulta(
        "SELECT ECFSERIE, MFD_ADICIONAL, ECFMARCA, ECFMODELO, VERSAO_SB, DATA_INSTALACAO_SB,"
        " HORARIO_INSTALACAO_ECF, ECFORDEM, TIPO_ECF FROM ECF WHERE ECF.IDECF = $1",
        {pIdECF});
    const db::Result empresa = consulta("SELECT CNPJ, INSCRICAO_ESTADUAL FROM EMPRESA");
    const db::Result sh = TConsultasReducaoZ::cdssoftwarehouse();
    // Both read the first row and give an empty text without one, so a missing printer or software
    // house leads to filled-out fields, not to an error.
    auto e = [&](std::string_view c) { return primeira(ecf, c); };
    auto s = [&](std::string_view c) { return primeira(sh, c); };
    const std::string ordem = utf8::characterSubstr(e("ecfordem"), 1, 3);
    // The fields have no separators and are told apart by width alone, so their order and widths
    // must stay. FormaP pads but does not cut: the positions hold only while each value fits its
    // width.
    return "R01" + FormaP(e("ecfserie"), 20) + FormaP(e("mfd_adicional"), 1) +
           FormaP(e("tipo_ecf"), 7) + FormaP(e("ecfmarca"), 20) + FormaP(e("ecfmodelo"), 20) +
           FormaP(e("versao_sb"), 10) + e("data_instalacao_sb") +
           FormaP(e("horario_instalacao_ecf"), 6) + utils::CompletaZerosEsquerda(ordem, 3) +
           z14(primeira(empresa, "cnpj")) + z14(primeira(empresa, "inscricao_estadual")) +
           z14(s("cnpj")) + z14(s("ie")) + z14(s("im")) + FormaP(s("razao_social"), 40) +
           FormaP(s("nome_paf_ecf"), 40) +
           FormaP(RemoveMarcas(s("versao_paf_ecf"), Marcas::A), 10) +
           FormaP(s("codigo_md5_paf_ecf"), 32) + FormaD8(pDataInicial) + FormaD8(pDataFinal) +
           FormaP(RemoveMarcas(s("versao_er_paf_ecf"), Marcas::A), 4);
}

void TPAFECF::SalvaArquivo(const std::vector<std::string>& Texto,
                           const std::filesystem::path& PathArquivo) {
    std::error_code ec;
    // A file that is not there is no error for remove; only a failed deletion sets ec.
    std::filesystem::remove(PathArquivo, ec);
    if (ec) throw Error("Nao foi possivel apagar " + PathArquivo.string() + ": " + ec.message());
    // Binary mode writes the CR LF pairs and the converted bytes exactly as given, on every
    // platform.
    std::ofstream out(PathArquivo, std::ios::binary | std::ios::trunc);
    if (!out) throw Error("Nao foi possivel criar " + PathArquivo.string());
    for (const std::string& linha : Texto) out << ParaWindows1252(linha) << "\r\n";
    // Closing flushes what is still buffered, so the check after it also catches a write that
    // fails only then, such as on a full disk; the destructor would hide it.
    out.close();
    if (!out) throw Error("Nao foi possivel gravar " + PathArquivo.string());
}

bool TPAFECF::GetTotalRegistrosPaf(std::string_view pTabela, TDate pDataInicial, TDate pDataFinal) {
    struct Contagem {
        std::string_view tabela;
        const char* linhas;  // the rows counted; $1 and $2 the period where it has one
        bool noPeriodo;      // false: the recorded count is the first row's, whatever its date
    };
    static constexpr std::array<Contagem, 6> kContagens = {{
        {"A2", "SELECT COUNT(*) FROM PAFECF_A2 WHERE DATAFISCAL BETWEEN $1 AND $2", true},
        {"PRODUTOS", "SELECT COUNT(*) FROM PRODUTOS", false},
        {"B2", "SELECT COUNT(*) FROM BOMBAS_SUBSTITUICAO WHERE DATA BETWEEN $1 AND $2", true},
        {"C2", "SELECT COUNT(*) FROM ABASTECIMENTOS WHERE DATAFISCAL BETWEEN $1 AND $2", true},
        {"ECF", "SELECT COUNT(*) FROM ECF", false},
        {"TIPOR", "SELECT COUNT(*) FROM TIPOR WHERE DATA BETWEEN $1 AND $2", true},
    }};
    const std::string tabela(text::trim(pTabela));
    for (const Contagem& c : kContagens) {
        if (c.tabela != tabela) continue;
        const db::Result contadas =
            c.noPeriodo ? consulta(c.linhas, {pDataInicial, pDataFinal}) : consulta(c.linhas);
        // With a period, the recorded counts of its days are added up, and the sum gives a row
        // even when no day matches, which COALESCE turns into 0. Without one, only the row of the
        // earliest date is read.
        const db::Result gravadas =
            c.noPeriodo ? consulta(
                              "SELECT COALESCE(SUM(REGISTROS), 0) AS N FROM REGISTROS_PAF"
                              " WHERE TABELA = $1 AND DATA BETWEEN $2 AND $3",
                              {tabela, pDataInicial, pDataFinal})
                        : consulta(
                              "SELECT COALESCE(REGISTROS, 0) AS N FROM REGISTROS_PAF"
                              " WHERE TABELA = $1 ORDER BY DATA LIMIT 1",
                              {tabela});
        const long long n = contadas.getInt64(0, 0);
        // No recorded row counts as 0, so an empty table agrees with it and a filled one does not.
        const long long g = gravadas.empty() ? 0 : gravadas.getInt64(0, 0);
        return n == g;
    }
    // Reached only by a name that equals none of the six entries; the comparison is
    // case-sensitive, and no query has run.
    return true;
}

// The sense is the reverse of GetTotalRegistrosPaf: true reports a difference. The tables after
// the first differing one are not counted.
bool TPAFECF::VerificaResgitrosPaf(TDate pDataInicial, TDate pDataFinal) {
    for (std::string_view t : {"A2", "PRODUTOS", "B2", "C2", "ECF", "TIPOR"})
        if (!GetTotalRegistrosPaf(t, pDataInicial, pDataFinal)) return true;
    return false;
}

TRSoftwareHouse TPAFECF::GetDadosSoftwareHouse(std::string_view IE, std::string_view IM) {
    const db::Result r = TConsultasReducaoZ::cdssoftwarehouse();
    auto c = [&](std::string_view coluna) { return primeira(r, coluna); };
    TRSoftwareHouse sh;
    // These two come from the caller, while GeraR01 takes them from the software-house row itself.
    sh.IE = IE;
    sh.IM = IM;
    sh.NumeroLaudo = c("nr_laudo");
    sh.CNPJ = c("cnpj");
    sh.RazaoSocial = c("razao_social");
    sh.Endereco = c("endereco");
    sh.Telefone = c("telefone");
    sh.PessoaDeContato = c("contato");
    sh.NomePafecf = c("nome_paf_ecf");
    sh.VersaoPafecf = c("versao_paf_ecf");
    sh.versao_ER_DO_PAF = c("versao_er_paf_ecf");
    return sh;
}

void TPAFECF::AssinaArquivo(const std::filesystem::path& /*PathArquivoTXT*/,
                            const std::filesystem::path& /*PathArquivoBIN*/) {}

// The text is converted before the assignment, so a conversion error leaves the field with its
// former value.
void TPAFECF::SetAno(std::string_view AAno) { FAno = valorOuZero(AAno); }
void TPAFECF::SetMes(std::string_view AMes) { FMes = valorOuZero(AMes); }

}  // namespace talvery::model
