// The PAF-ECF generator's field forms and the signing of the rows that feed the register file:
// each signed row keeps the MD5 digest of a fixed text made from its columns, so that a row
// changed behind the system's back no longer verifies.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.hpp"
#include "platform/database/result.hpp"

namespace talvery::model {

// The punctuation a field drops: A ": , . / - \", B ", . / -", C ", . - / :".
enum class Marcas { A, B, C };

// Deletes the marks of the set, walking the text's positions as they were at the start: the
// character that moves into a deleted mark's place is not examined, so of two adjacent marks
// only the first goes ("12..3" gives "12.3"). The result is trimmed.
std::string RemoveMarcas(std::string_view texto, Marcas conjunto);

// Form Pn: trimmed and padded with blanks to n characters, never cut.
std::string FormaP(std::string_view texto, int n);
// Form Vn: "#0.00" under the process-wide settings, marks of set C removed, then Zn
// (1234,50 in V12 gives 000000123450).
std::string FormaV(double valor, int n);
// Form D8, "YYYYMMDD", and form T6, "HHMMSS" on the 24-hour clock.
std::string FormaD8(TDate data);
std::string FormaT6(TTime hora);
// The first n characters (not bytes) of the text.
std::string Corta(std::string_view texto, int n);
// Upper case of the Latin letters, accented ones included (ç gives Ç); other characters stay.
std::string Maiusculas(std::string_view texto);
// The product line's rate: "#####,##0.00", marks of set A removed, Z4 (17 gives 1700).
std::string FormaAliquota(double valor);
// The product line's unit price: times 100 in the general number format, marks of set A
// removed, cut to 12 characters, Z12 (5.899 gives 589,9 and so 000000005899).
std::string FormaValorUnitario(double valor);

// The text a column gives in a signed text, the one rendering of every signature: a null is
// empty; texts trimmed; integers in decimal; real, double and numeric columns in the general
// number format under the process-wide settings (up to 15 significant digits, decimal comma,
// no trailing zeros: numeric 12.5000 gives "12,5", 2.0000 gives "2"); dates "DD/MM/YYYY";
// times "hh:mm:ss"; timestamps "DD/MM/YYYY hh:mm:ss", midnight written out; anything else as
// the server wrote it, trimmed. The other programs verify a digest only when they render alike.
std::string TextoColuna(const db::Result& r, int row, int column);

// One check of a signed row.
struct TRMD5BANCO {
    std::string MD5Campo;  // the digest stored in the row, trimmed
    std::string Hash;      // the text built now
    std::string MD5Hash;   // the digest of Hash
};

struct TItemEstoque;

// The identification of the software house that makes the register-file program.
struct TRSoftwareHouse {
    std::string IE, IM, NumeroLaudo, CNPJ, RazaoSocial, Endereco, Telefone, PessoaDeContato,
        NomePafecf, VersaoPafecf, versao_ER_DO_PAF;
};

// The generator: field forms and the build, sign and verify operations of the signed tables,
// on the local data context's connection; errors are reported to its log. A build or verify
// lets a database error through; a key without a row builds the text of empty columns, whose
// check fails since the stored digest is empty too.
class TPAFECF {
  public:
    using Integer = std::int32_t;

    // Md5Hex of Md5OfText: the stored format.
    static std::string EncriptaStringMD5(std::string_view Texto);
    // The fixed block of a file's digest: the character of code 16, one character per digest
    // byte whose code is that byte (0 to 255), then characters of code 0 up to 128 characters.
    // A text of this system, so a code from 128 on takes two bytes of UTF-8 (128 characters,
    // 128 to 144 bytes). A file that cannot be read throws Md5Error.
    static std::string EncriptaMD5(const std::filesystem::path& Arquivo);
    // Marks of set A / set B removed.
    static std::string TiraVirgulaPonto(std::string_view texto);
    static std::string Removecaracteres(std::string_view texto);
    // `Texto` trimmed, then `Caractere` appended up to `Quantidade` characters; never cut.
    static std::string Completa(std::string_view Texto, char Caractere, int Quantidade);
    // Every blank of `text` replaced with `caracter`.
    static std::string PreencheBranco(std::string_view text, char caracter);

    // Daily payment-form total, PAFECF_A2.MD5.
    void HashA2(Integer pId_A2, TRMD5BANCO& r);
    bool EncriptaA2(Integer pId_A2);
    bool VerificaHashA2(Integer pId_A2);
    void EncriptaMd5TodosA2();

    // Product, PRODUTOS.MD5: the fields of its P2 line, with the raw CST.
    void HashProduto(std::string_view pCodpro, TRMD5BANCO& r);
    bool EncriptaProduto(std::string_view codpro);
    bool VerificaHashProduto(std::string_view codpro);
    // Both digests of every product whose ATIVO is not "N". A product whose signing fails ends
    // the walk: its code goes to the log, it is signed once more, the rest stay as they were.
    void EncriptaMd5TodosProdutos();

    // Product stock, PRODUTOS.MD5E2: the fields of its E2 line.
    void HashE2(std::string_view pCodpro, TRMD5BANCO& r);
    bool EncriptaE2(std::string_view pCodpro);
    bool VerificaHashE2(std::string_view pCodpro);

    // The printer of the last stock update (EMPRESA.PAF_ECF_ULT_ESTOQUE), ECF.MD5E3; the sign
    // operation writes the digest into every printer's MD5E3.
    void HashE3(TRMD5BANCO& r);
    bool EncriptaE3();
    bool VerificaHashE3();

    // Pump substitution, BOMBAS_SUBSTITUICAO.MD5.
    void HashSubstituicaoBombas(Integer pIDSubsituicao, TRMD5BANCO& r);
    bool EncriptaSubstituicaoBombas(Integer pIDSubsituicao);
    bool VerificaHashSubstituicaoBombas(Integer pIDSubsituicao);
    void EncriptaMd5TodasBombasSubst();

    // Printer, ECF.MD5. EncriptaECF signs every printer whatever its argument; false when one
    // failed or ECF has no row.
    void HashECF(Integer idECF, TRMD5BANCO& r);
    bool EncriptaECF(Integer idECF);
    bool VerificaHashECF(Integer idECF);

    // Fueling, ABASTECIMENTOS.MD5.
    void HashAbastecimento(Integer pIdAbastecimento, TRMD5BANCO& r);
    bool EncriptaAbastecimento(Integer pIdAbastecimento);
    bool VerificaHashAbastecimento(Integer idabast);
    // The fuelings whose DATA is the day.
    void EncriptaTodosAbastecimentos(TDate data);

    // ---- The register file ----
    std::string TextoArquivo;  // the N1/N9 lines, which this file does not carry
    std::uint16_t FMes = 0;
    std::uint16_t FAno = 0;

    // Builds the register file of one printer and period and writes it into
    // pPastaBase/"MovimentoEcf<mm_yyyy>" (the folder and its missing parents are created); the
    // file's full path. A selection or builder error leaves before anything is written; a
    // folder or write failure raises talvery::Error, so no caller sends a missing file.
    std::filesystem::path GeraArquivoRegistros(const std::filesystem::path& pPastaBase,
                                               TDate pDataInicial, TDate pDataFinal,
                                               bool pTipoE2Total,
                                               const std::vector<TItemEstoque>* pCdsProdutos,
                                               Integer pIdECF);
    // The R01 line and the stored R02 to R07 lines of the printer and period, each preceded by
    // a carriage return.
    std::string GeraTipoR(TDate pDataInicial, TDate pDataFinal, Integer pIdECF);
    std::string GeraR01(Integer pIdECF, TDate pDataInicial, TDate pDataFinal, bool pViolado);
    // Replaces the file with the lines, each ended by CR LF, in Windows-1252 (a character
    // outside it written "?"); raises talvery::Error when it cannot be written.
    static void SalvaArquivo(const std::vector<std::string>& Texto,
                             const std::filesystem::path& PathArquivo);
    // True when the table's row count in the period equals the count REGISTROS_PAF records.
    bool GetTotalRegistrosPaf(std::string_view pTabela, TDate pDataInicial, TDate pDataFinal);
    // True as soon as one of the six counted tables differs from its recorded count.
    bool VerificaResgitrosPaf(TDate pDataInicial, TDate pDataFinal);
    // The first SOFTWAREHOUSE row; the state and municipal registrations are settings the
    // caller hands in.
    TRSoftwareHouse GetDadosSoftwareHouse(std::string_view IE, std::string_view IM);
    // The file is not signed.
    void AssinaArquivo(const std::filesystem::path& PathArquivoTXT,
                       const std::filesystem::path& PathArquivoBIN);
    // The integer value of the text, 0 for a blank one; a conversion error otherwise.
    void SetAno(std::string_view AAno);
    void SetMes(std::string_view AMes);
};

// Windows-1252 bytes of a UTF-8 text; a character outside the code page becomes "?".
std::string ParaWindows1252(std::string_view utf8);

// The line builders of the register file. Each fills its public fields for every row of its
// selection and returns its lines, every line preceded by a carriage return (U1 alone without).
// Periods include both days; a failing query propagates.

class TU1 {
  public:
    std::string Tipo, CNPJ, InscEstadual, InscMunicipal, RazaoSocial;
    std::string GeraLinha(TDate pDataInicial, TDate pDataFinal);
};

class TA2 {
  public:
    std::string Tipo;
    TDate Data;
    std::string Descricao;
    std::int32_t Codigo_Tipo = 0;
    double Valor = 0;
    std::string MD5;  // not written
    std::string GeraLinhas(TDate pDataInicial, TDate pDataFinal);
    // VALOR of the row with this builder's Data, Descricao and Codigo_Tipo; 0 without one.
    double ValorA2Diario();
};

class TP2 {
  public:
    std::string TipoRegistro, CNPJ, Codigo, Descricao, Unidade, IAT, IPPT, Aliquota, ValorUnitario,
        CST, SituacaoTributaria, MD5;
    // The active products by code, then name; the check is VerificaHashProduto.
    std::string GeraLinhas(TDate pDataInicial, TDate pDataFinal);
    // Stores a digest its caller computed, with today as the product's last movement.
    static void Encripta(std::string_view pCodPro, std::string_view pMD5);
};

// One row of a given stock list: the products and quantities an E2 group is built from.
struct TItemEstoque {
    std::string CODPRO, NOMPRO, UNI;
    double QTDEAT = 0;
    std::string MD5;  // the stock digest of the row
};

class TE2 {
  public:
    std::string TipoRegistro, CNPJ, CodigoProduto, DescricaoProduto, Unidade, Quantidade,
        Mensuracao, MD5;
    // pTipoE2Total: every active product, checked with VerificaHashE2; otherwise the list in
    // its order, checked with VerificaHashProduto, the code blank-filled, the unit not cut.
    std::string GeraLinhas(bool pTipoE2Total, const std::vector<TItemEstoque>* pCdsProdutos);
    // Stores a stock digest its caller computed.
    static void Encripta(std::string_view pCodPro, std::string_view pMD5);
};

class TREG_P2_E2 {
  public:
    TE2 E2;
    TP2 P2;
    // All P2 lines, then all E2 lines: with pTipoE2Total from one walk of the active products,
    // checked against their own stored digests; otherwise TP2.GeraLinhas and the given list.
    std::string Geralinhas(TDate pDataInicial, TDate pDataFinal, bool pTipoE2Total,
                           const std::vector<TItemEstoque>* pCdsProdutos);
    // Stores the product and stock digests of every active product whose texts, built as the
    // lines are, no longer match them.
    void EncriptaTodos_P2_E2();
};

class TE3 {
  public:
    std::string TipoRegistro, NumeroFabricacao, MFAdicional, TipoECF, MarcaECF, ModeloECF,
        DataEstoque, HoraEstoque;
    // The printer of the last stock update, or an empty text.
    std::string GeraLinha();
};

class TB2 {
  public:
    std::string TipoRegistro, CNPJ, Bomba, Bico, Data, Hora, Motivo, CNPJManutencao, CPFTecnico,
        LacreRemovido, LacreAplicado, EncAntes, EncDepois;
    std::string GeraLinhas(TDate pDataInicial, TDate pDataFinal);
};

class TC2 {
  public:
    std::string TipoRegistro, CNPJ, IdAbast, Tanque, Bomba, Bico, Combustivel, Data, Horario,
        Encinicial, Encfinal, Status, NF, ECF, DataCF, HoraCF, COO, Volume;
    std::string GeraLinhas(TDate pDataInicial, TDate pDataFinal);
};

class TH2 {
  public:
    std::string TipoRegistro, CNPJ, NumeroFabricacao, MFAdicional, TipoECF, MarcaECF, ModeloECF,
        COO, CCF, ValorTroco, DataTroco, CPFCliente, CodiPedido;
    std::string GeraLInhas(TDate pDataInicial, TDate pDataFinal);
};

class TS2 {
  public:
    std::string TipoRegistro, CNPJ, DataAbertura, HoraAbertura, Sitacao, ValorTotal, COOConferencia,
        ECFSerieRG, COOCupom, ECFSerieCF;
    std::string GeraLinhas(TDate pDataInicial, TDate pDataFinal);
};

class TS3 {
  public:
    std::string TipoRegistro, CNPJ, DataAbertura, HoraAbertura, CodigoProduto, DescricaoProduto,
        Quantidade, Unidade, ValorUnitario;
    std::string GeraLinhas(TDate pDataInicial, TDate pDataFinal);
};

// The N1 and N9 lines, which go into the generator's TextoArquivo, not into the register file:
// the software house's identification (TPAFECF::GetDadosSoftwareHouse, whose state and
// municipal registrations are settings the caller hands in).

class TN1 {
  public:
    std::string TipoRegistro, CNPJ, INSC_ESTADUAL, INSC_MUNICIPAL, RAZAO_SOCIAL;
    // "N1", the CNPJ and the two registrations each with the marks of set A removed as P14, the
    // name cut to 50 characters as P50. The line replaces the whole of pGerador.TextoArquivo.
    void Geralinha(TPAFECF& pGerador, std::string_view IE, std::string_view IM);
};

// The N2 and N3 records' fields; no line of them is built.
class TN2 {
  public:
    std::string TipoRegistro, NumeroLaudo, NomePAFECF, VersaoDoPAFECF;
};

class TN3 {
  public:
    std::string TipoRegistro, NomeArquivo, CodigoMd5;
};

class TN9 {
  public:
    std::string TipoRegistro, CNPJ_MF, InscricaoEstadual, TotalRegistrosN3;
    // A carriage return and "N9", the CNPJ with the marks of set C removed as Z14, the state
    // registration the same way as P14, TotalRegistrosN3 as Z6 (never filled: six zeros),
    // appended to pGerador.TextoArquivo.
    void GeraLinha(TPAFECF& pGerador, std::string_view IE, std::string_view IM);
};

}  // namespace talvery::model
