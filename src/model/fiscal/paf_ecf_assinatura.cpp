// The texts of the seven signatures (which columns, in which order, in which form), their
// build, sign and verify operations, and the walks that re-sign whole tables. Keys and dates
// travel as bound parameters.
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "core/text.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/query.hpp"
#include "model/fiscal/paf_ecf.hpp"
#include "service/utils/utils.hpp"

namespace talvery::model {

namespace {

using persistence::LocalContext;
using persistence::SqlParam;
using persistence::SqlParams;

constexpr int kLarguraCnpj = 14;
constexpr int kLarguraCodigo = 14;
constexpr int kLarguraDescricao = 50;
constexpr int kLarguraUnidade = 6;
// The stock text cuts the unit to 2 characters and then pads it back to 6, so "LITRO" is signed as
// "LI    ", while the product text keeps up to 6 characters.
constexpr int kCorteUnidadeEstoque = 2;
constexpr int kLarguraQuantidade = 9;
constexpr int kDecimaisQuantidade = 3;
constexpr int kCorteCombustivel = 20;

// One column of the row a text is built from; every column is null when the key has no row.
struct Campo {
    // Kept apart from the text because tQuandoNulo must tell a null column from one that holds an
    // empty string.
    bool nulo = true;
    std::string texto;  // TextoColuna
    double numero = 0;  // numeric columns; 0 for a null
};

using Forma = std::string (*)(const Campo&);

// One signed text as a pair of parallel lists: column i of the selection goes through formas[i],
// and monta takes the column right after the last form as the stored digest. The selection must
// therefore return formas.size() + 1 columns; adding a column without its form, or the reverse,
// makes monta read the wrong column as the digest.
struct Assinatura {
    // The row of the key ($1): the parts' columns in order, then the stored digest.
    const char* selecao;
    std::vector<Forma> formas;
};

std::string comoLido(const Campo& c) { return c.texto; }
// Only a null becomes "T"; a stored empty string stays empty and signs differently.
std::string tQuandoNulo(const Campo& c) { return c.nulo ? "T" : c.texto; }
std::string codigoZ14(const Campo& c) {
    return utils::CompletaZerosEsquerda(c.texto, kLarguraCodigo);
}
// The marks are removed before the padding, so "12.345.678/0001-90" becomes "12345678000190" and
// the width of 14 counts digits, not punctuation.
std::string cnpjMarcasB(const Campo& c) {
    return utils::CompletaZerosEsquerda(TPAFECF::Removecaracteres(c.texto), kLarguraCnpj);
}
std::string cnpjMarcasA(const Campo& c) { return TPAFECF::TiraVirgulaPonto(c.texto); }
std::string descricaoProduto(const Campo& c) {
    return FormaP(Corta(Maiusculas(c.texto), kLarguraDescricao), kLarguraDescricao);
}
// Unlike the product text, the stock text keeps the description's case as stored. The stock line
// of the register file does the same, and the two must agree.
std::string descricaoEstoque(const Campo& c) {
    return FormaP(Corta(c.texto, kLarguraDescricao), kLarguraDescricao);
}
std::string unidadeProduto(const Campo& c) {
    return FormaP(Corta(c.texto, kLarguraUnidade), kLarguraUnidade);
}
std::string unidadeEstoque(const Campo& c) {
    return FormaP(Corta(c.texto, kCorteUnidadeEstoque), kLarguraUnidade);
}
std::string aliquota(const Campo& c) { return FormaAliquota(c.numero); }
std::string valorUnitario(const Campo& c) { return FormaValorUnitario(c.numero); }
// Zero and null both sign as "+", since a null column leaves the number at 0.
std::string mensuracao(const Campo& c) { return c.numero < 0 ? "-" : "+"; }
// The absolute value is used because mensuracao already puts the sign in the text as a character
// of its own.
std::string quantidade(const Campo& c) {
    return utils::FormataNumeroZeros(kLarguraQuantidade, kDecimaisQuantidade, std::fabs(c.numero));
}
// Cut to 20 characters but not padded, unlike the fuel field of the register line; padding it here
// would change the digest of fuels with shorter names.
std::string combustivel(const Campo& c) { return Corta(Maiusculas(c.texto), kCorteCombustivel); }

// The four parts are signed as TextoColuna renders them, so the date and the amount follow the
// application's format settings rather than a fixed layout.
const Assinatura kA2{
    "SELECT PAFECF_A2.DATAFISCAL, PAFECF_A2.NOMEFORMA, PAFECF_A2.VALOR, PAFECF_A2.TIPOVENDA,"
    " PAFECF_A2.MD5 FROM PAFECF_A2 WHERE PAFECF_A2.ID = $1",
    {comoLido, comoLido, comoLido, comoLido}};

// These nine parts must stay equal, in order and form, to the text that preencheP2 returns for the
// register file, because both are compared with the same PRODUTOS.MD5. The raw CST is signed, not
// the letter printed in the line. The LEFT JOIN keeps the product when EMPRESA has no row; the
// CNPJ part is then built from a null.
const Assinatura kProduto{
    "SELECT EMPRESA.CNPJ, PRODUTOS.CODPRO, PRODUTOS.NOMPRO, PRODUTOS.UNI, PRODUTOS.PRO_IAT,"
    " PRODUTOS.PRO_IPPT, PRODUTOS.CSTSAI, PRODUTOS.PERICMSE, PRODUTOS.VALVENDA, PRODUTOS.MD5"
    " FROM PRODUTOS LEFT JOIN EMPRESA ON TRUE WHERE PRODUTOS.CODPRO = $1",
    {cnpjMarcasB, codigoZ14, descricaoProduto, unidadeProduto, tQuandoNulo, tQuandoNulo, comoLido,
     aliquota, valorUnitario}};

// ESTOQUE_INICIODIA is selected twice because one column feeds two parts: -2.5 gives "-" through
// mensuracao and then the magnitude 2.5 through quantidade. The text must match the one preencheE2
// returns, as both are checked against MD5E2.
const Assinatura kEstoque{
    "SELECT EMPRESA.CNPJ, PRODUTOS.CODPRO, PRODUTOS.NOMPRO, PRODUTOS.UNI,"
    " PRODUTOS.ESTOQUE_INICIODIA, PRODUTOS.ESTOQUE_INICIODIA, PRODUTOS.MD5E2"
    " FROM PRODUTOS LEFT JOIN EMPRESA ON TRUE WHERE PRODUTOS.CODPRO = $1",
    {cnpjMarcasB, codigoZ14, descricaoEstoque, unidadeEstoque, mensuracao, quantidade}};

// There is no key here: the join itself picks the printer named in EMPRESA, so monta is called
// with no parameters. If that printer is unset or unknown the selection is empty.
const Assinatura kEcfEstoque{
    "SELECT ECF.ECFSERIE, ECF.MFD_ADICIONAL, ECF.TIPO_ECF, ECF.ECFMARCA, ECF.ECFMODELO,"
    " EMPRESA.PAF_DATA_ULT_ESTOQUE, EMPRESA.PAF_HORA_ULT_ESTOQUE, ECF.MD5E3"
    " FROM EMPRESA INNER JOIN ECF ON ECF.IDECF = EMPRESA.PAF_ECF_ULT_ESTOQUE",
    {comoLido, comoLido, comoLido, comoLido, comoLido, comoLido, comoLido}};

// The CNPJ loses its marks but is not padded with zeros, unlike the CNPJ of the product and stock
// texts. The pump's ILHA comes from BOMBAS, so moving a pump to another island changes the text of
// its earlier substitutions too.
const Assinatura kSubstituicao{
    "SELECT EMPRESA.CNPJ, BOMBAS_SUBSTITUICAO.CODBOM, BOMBAS_SUBSTITUICAO.DATA,"
    " BOMBAS_SUBSTITUICAO.HORA, BOMBAS_SUBSTITUICAO.MOTIVO,"
    " BOMBAS_SUBSTITUICAO.CNPJ_EMPRESA_MANUTENCAO, BOMBAS_SUBSTITUICAO.CPF_TECNICO,"
    " BOMBAS_SUBSTITUICAO.LACRE_REMOVIDO, BOMBAS_SUBSTITUICAO.LACRE_APLICADO,"
    " BOMBAS_SUBSTITUICAO.ENCERRANTE_ANTES, BOMBAS_SUBSTITUICAO.ENCERRANTE_DEPOIS, BOMBAS.ILHA,"
    " BOMBAS_SUBSTITUICAO.MD5 FROM BOMBAS_SUBSTITUICAO"
    " INNER JOIN BOMBAS ON BOMBAS.CODBOM = BOMBAS_SUBSTITUICAO.CODBOM LEFT JOIN EMPRESA ON TRUE"
    " WHERE BOMBAS_SUBSTITUICAO.ID_BOMBAS_SUBSTITUICAO = $1",
    {cnpjMarcasA, comoLido, comoLido, comoLido, comoLido, comoLido, comoLido, comoLido, comoLido,
     comoLido, comoLido, comoLido}};

// A site without a software-house row still signs its printers' own columns.
const Assinatura kEcf{
    "SELECT ECF.ECFSERIE, ECF.MFD_ADICIONAL, ECF.TIPO_ECF, ECF.ECFMARCA, ECF.ECFMODELO,"
    " ECF.VERSAO_SB, ECF.DATA_INSTALACAO_SB, ECF.HORARIO_INSTALACAO_ECF, ECF.ECFORDEM,"
    " EMPRESA.CNPJ, EMPRESA.INSCRICAO_ESTADUAL, SOFTWAREHOUSE.CNPJ, SOFTWAREHOUSE.IE,"
    " SOFTWAREHOUSE.IM, SOFTWAREHOUSE.DENOMINACAO_EMPRESA, SOFTWAREHOUSE.NOME_PAF_ECF,"
    " SOFTWAREHOUSE.VERSAO_PAF_ECF, SOFTWAREHOUSE.CODIGO_MD5_PAF_ECF,"
    " SOFTWAREHOUSE.VERSAO_ER_PAF_ECF, ECF.MD5 FROM ECF LEFT JOIN EMPRESA ON TRUE"
    " LEFT JOIN (SELECT * FROM SOFTWAREHOUSE ORDER BY SOFTWAREHOUSE.ID LIMIT 1) SOFTWAREHOUSE"
    " ON TRUE WHERE ECF.IDECF = $1",
    std::vector<Forma>(19, comoLido)};

// The LEFT JOINs let a fueling without an order or printer be signed with those parts empty. Once
// an order is linked, its date, time and printer serial enter the text, so the row must be signed
// again after the link or VerificaHashAbastecimento answers false. The INNER JOINs mean that
// without its pump or product there is no row at all.
const Assinatura kAbastecimento{
    "SELECT ABASTECIMENTOS.CONTROLE, BOMBAS.CODTAN, ABASTECIMENTOS.BOMBA, BOMBAS.CODBOM,"
    " PRODUTOS.NOMPRO, ABASTECIMENTOS.DATAFISCAL, ABASTECIMENTOS.HORA, ABASTECIMENTOS.ENCERRANTE,"
    " ABASTECIMENTOS.EI, ABASTECIMENTOS.IMPRIMIU, ABASTECIMENTOS.DOCU, ABASTECIMENTOS.LITROS,"
    " ABASTECIMENTOS.CUPOM, EMPRESA.CNPJ, PEDIDO.DTFISCAL, PEDIDO.HSMOV, ECF.ECFSERIE,"
    " ABASTECIMENTOS.MD5 FROM ABASTECIMENTOS"
    " INNER JOIN BOMBAS ON ABASTECIMENTOS.BOMBA = BOMBAS.CODBOM"
    " INNER JOIN PRODUTOS ON PRODUTOS.CODPRO = ABASTECIMENTOS.CODPRO"
    " LEFT JOIN PEDIDO ON PEDIDO.CODI = ABASTECIMENTOS.DOCU"
    " LEFT JOIN ECF ON ECF.IDECF = PEDIDO.IDECF LEFT JOIN EMPRESA ON TRUE"
    " WHERE ABASTECIMENTOS.CONTROLE = $1",
    {comoLido, comoLido, comoLido, comoLido, combustivel, comoLido, comoLido, comoLido, comoLido,
     comoLido, comoLido, comoLido, comoLido, comoLido, comoLido, comoLido, comoLido}};

db::Result executa(const char* sql, const SqlParams& params = {}) {
    return LocalContext::connection().execPrepared(sql, persistence::boundValues(params));
}

Campo campo(const db::Result& r, int column) {
    Campo c;
    // The emptiness test comes first because isNull reads row 0, which an empty result does not
    // have. In both cases the default Campo, null with number 0, goes to the form.
    if (r.empty() || r.isNull(0, column)) return c;
    c.nulo = false;
    c.texto = TextoColuna(r, 0, column);
    // A column that is not numeric keeps the number 0, so the forms that use numero only make
    // sense on numeric columns.
    if (db::isNumericKind(r.columnKind(column))) c.numero = r.getDouble(0, column);
    return c;
}

// Builds the signed text, reads the stored digest and computes the fresh one, all from a single
// query, so both digests describe the same state of the row. A key without a row does not fail:
// the text is built from null fields and MD5Campo stays empty, which cannot equal an MD5 in hex,
// so confere answers false.
void monta(const Assinatura& a, const SqlParams& chave, TRMD5BANCO& r) {
    const db::Result linha = executa(a.selecao, chave);
    const int partes = static_cast<int>(a.formas.size());
    // The caller may pass a record that was used before; without this the new parts would be
    // appended to the old text.
    r.Hash.clear();
    for (int i = 0; i < partes; ++i)
        r.Hash += a.formas[static_cast<std::size_t>(i)](campo(linha, i));
    // Column number partes is the digest, since the parts occupy 0 to partes - 1. It is trimmed so
    // that blanks around the stored value do not count as a change.
    r.MD5Campo = linha.empty() ? std::string() : std::string(text::trim(linha.getText(0, partes)));
    r.MD5Hash = TPAFECF::EncriptaStringMD5(r.Hash);
}

// An upper-case digest stored in lower case is a changed row, as the other programs see it.
bool confere(const TRMD5BANCO& r) { return r.MD5Campo == r.MD5Hash; }

void exibeErro(const std::string& texto) {
    utils::ExibeMensagem(texto, utils::kMensagemErro,
                         utils::SaidaMensagem([](std::string_view t) { LocalContext::log(t); }));
}

// The sign operations that answer false without a message still leave the error in the hourly
// log: a row that silently keeps an old digest would otherwise surface only as a "?" later.
template <class Assina>
bool registrandoErro(const std::string& rotulo, Assina&& assina) {
    try {
        assina();
        // True means that no exception was thrown, not that a row was updated: an UPDATE whose key
        // matches nothing also ends here.
        return true;
    } catch (const std::exception& e) {
        LocalContext::log("Erro Encriptando " + rotulo + "\r" + e.what());
        return false;
    }
}

// The whole part of the day count is the date and the fraction is the time, so 45000.75 becomes
// 45000.
TDate hoje() { return TDate(std::floor(localNowDays())); }

}  // namespace

// Daily payment-form total.

void TPAFECF::HashA2(Integer pId_A2, TRMD5BANCO& r) { monta(kA2, {pId_A2}, r); }

bool TPAFECF::EncriptaA2(Integer pId_A2) {
    return registrandoErro("A2!" + std::to_string(pId_A2), [&] {
        TRMD5BANCO r;
        HashA2(pId_A2, r);
        // Hashing comes before the update, and MD5 is not among the signed parts, so writing it
        // leaves the text as it was and signing twice gives the same digest.
        executa("UPDATE PAFECF_A2 SET MD5 = $1 WHERE PAFECF_A2.ID = $2 ", {r.MD5Hash, pId_A2});
    });
}

// Unlike EncriptaA2 this catches nothing: a failing query reaches the caller as an exception,
// while false means that the digest differs, is null or has no row.
bool TPAFECF::VerificaHashA2(Integer pId_A2) {
    TRMD5BANCO r;
    HashA2(pId_A2, r);
    return confere(r);
}

// The answer of each EncriptaA2 is ignored, so a row that fails is logged there and the walk goes
// on with the next one.
void TPAFECF::EncriptaMd5TodosA2() {
    const db::Result linhas = executa("SELECT PAFECF_A2.ID FROM PAFECF_A2 ");
    for (int i = 0; i < linhas.rows(); ++i) EncriptaA2(linhas.getInt32(i, 0));
}

// Product and product stock.

void TPAFECF::HashProduto(std::string_view pCodpro, TRMD5BANCO& r) {
    monta(kProduto, {pCodpro}, r);
}

// Does the same work as the other single-row sign operations, but shows the error through
// exibeErro instead of only logging it.
bool TPAFECF::EncriptaProduto(std::string_view codpro) {
    try {
        TRMD5BANCO r;
        HashProduto(codpro, r);
        executa("UPDATE PRODUTOS SET MD5 = $1 WHERE CODPRO = $2 ", {r.MD5Hash, codpro});
        return true;
    } catch (const std::exception& e) {
        exibeErro("Erro Encriptando Produto!" + std::string(codpro) + "\r" + e.what());
        return false;
    }
}

bool TPAFECF::VerificaHashProduto(std::string_view codpro) {
    TRMD5BANCO r;
    HashProduto(codpro, r);
    return confere(r);
}

void TPAFECF::HashE2(std::string_view pCodpro, TRMD5BANCO& r) { monta(kEstoque, {pCodpro}, r); }

// A product row carries two independent digests: MD5 for the product text and MD5E2 for the stock
// text. A change of CNPJ, code, name or unit can affect both, so both need signing.
bool TPAFECF::EncriptaE2(std::string_view pCodpro) {
    return registrandoErro("E2!" + std::string(pCodpro), [&] {
        TRMD5BANCO r;
        HashE2(pCodpro, r);
        executa("UPDATE PRODUTOS SET MD5E2 = $1 WHERE CODPRO =$2 ", {r.MD5Hash, pCodpro});
    });
}

bool TPAFECF::VerificaHashE2(std::string_view pCodpro) {
    TRMD5BANCO r;
    HashE2(pCodpro, r);
    return confere(r);
}

// Re-signs both digests of the active products and stops at the first product that fails. The
// comparison with 'N' also leaves out rows whose ATIVO is null, as SQL does not count them as
// different.
void TPAFECF::EncriptaMd5TodosProdutos() {
    const db::Result produtos = executa("SELECT CODPRO FROM PRODUTOS WHERE PRODUTOS.ATIVO <> 'N' ");
    for (int i = 0; i < produtos.rows(); ++i) {
        const std::string codpro = produtos.getText(i, 0);
        // Both sign operations catch their own errors and answer false: that answer is the
        // error that ends the walk.
        const bool produto = EncriptaProduto(codpro);
        // Called on its own line rather than joined with && to the call above, so the stock digest
        // is still written when the product digest fails.
        const bool estoque = EncriptaE2(codpro);
        if (produto && estoque) continue;
        LocalContext::log(codpro);
        // The failing product gets one more attempt for both digests. The answers are not looked
        // at, and the walk ends either way, leaving the products after it with the digests they
        // had.
        EncriptaProduto(codpro);
        EncriptaE2(codpro);
        return;
    }
}

// The printer of the last stock update.

void TPAFECF::HashE3(TRMD5BANCO& r) { monta(kEcfEstoque, {}, r); }

bool TPAFECF::EncriptaE3() {
    return registrandoErro("E3!", [&] {
        TRMD5BANCO r;
        HashE3(r);
        // There is no WHERE: every printer row receives the digest, including the one HashE3 reads
        // it back from through the join.
        executa("UPDATE ECF SET MD5E3 = $1", {r.MD5Hash});
    });
}

bool TPAFECF::VerificaHashE3() {
    TRMD5BANCO r;
    HashE3(r);
    return confere(r);
}

// Pump substitution.

void TPAFECF::HashSubstituicaoBombas(Integer pIDSubsituicao, TRMD5BANCO& r) {
    monta(kSubstituicao, {pIDSubsituicao}, r);
}

bool TPAFECF::EncriptaSubstituicaoBombas(Integer pIDSubsituicao) {
    return registrandoErro("Substituição de Bombas!" + std::to_string(pIDSubsituicao), [&] {
        TRMD5BANCO r;
        HashSubstituicaoBombas(pIDSubsituicao, r);
        executa(
            "UPDATE BOMBAS_SUBSTITUICAO SET MD5 = $1 WHERE"
            " BOMBAS_SUBSTITUICAO.ID_BOMBAS_SUBSTITUICAO = $2 ",
            {r.MD5Hash, pIDSubsituicao});
    });
}

bool TPAFECF::VerificaHashSubstituicaoBombas(Integer pIDSubsituicao) {
    TRMD5BANCO r;
    HashSubstituicaoBombas(pIDSubsituicao, r);
    return confere(r);
}

// As with the payment totals, a failing row is logged and does not stop the others.
void TPAFECF::EncriptaMd5TodasBombasSubst() {
    const db::Result linhas =
        executa("SELECT BOMBAS_SUBSTITUICAO.ID_BOMBAS_SUBSTITUICAO FROM BOMBAS_SUBSTITUICAO");
    for (int i = 0; i < linhas.rows(); ++i) EncriptaSubstituicaoBombas(linhas.getInt32(i, 0));
}

// Printer.

void TPAFECF::HashECF(Integer idECF, TRMD5BANCO& r) { monta(kEcf, {idECF}, r); }

// The argument is ignored and the loop covers the whole table. The try surrounds the loop, so the
// first error shows a message, answers false and leaves the remaining printers unsigned.
bool TPAFECF::EncriptaECF(Integer /*idECF: every printer is signed*/) {
    try {
        const db::Result ecfs = executa("Select IDECF from ecf ");
        for (int i = 0; i < ecfs.rows(); ++i) {
            const Integer id = ecfs.getInt32(i, 0);
            TRMD5BANCO r;
            HashECF(id, r);
            executa("UPDATE ECF SET MD5 = $1 WHERE IDECF = $2 ", {r.MD5Hash, id});
        }
        // An empty ECF table answers false although nothing failed.
        return !ecfs.empty();
    } catch (const std::exception& e) {
        exibeErro(std::string("Erro Encriptando ECF!\r") + e.what());
        return false;
    }
}

bool TPAFECF::VerificaHashECF(Integer idECF) {
    TRMD5BANCO r;
    HashECF(idECF, r);
    return confere(r);
}

// Fueling.

void TPAFECF::HashAbastecimento(Integer pIdAbastecimento, TRMD5BANCO& r) {
    monta(kAbastecimento, {pIdAbastecimento}, r);
}

bool TPAFECF::EncriptaAbastecimento(Integer pIdAbastecimento) {
    return registrandoErro("Abastecimento!" + std::to_string(pIdAbastecimento), [&] {
        TRMD5BANCO r;
        HashAbastecimento(pIdAbastecimento, r);
        executa("UPDATE ABASTECIMENTOS SET MD5 = $1 WHERE CONTROLE = $2 ",
                {r.MD5Hash, pIdAbastecimento});
    });
}

bool TPAFECF::VerificaHashAbastecimento(Integer idabast) {
    TRMD5BANCO r;
    HashAbastecimento(idabast, r);
    return confere(r);
}

// Rows are chosen by the DATA column, while the signed text holds DATAFISCAL, so the two dates of
// a fueling need not be the same. Failures are logged for each row and do not end the walk.
void TPAFECF::EncriptaTodosAbastecimentos(TDate data) {
    const db::Result linhas =
        executa("SELECT ABASTECIMENTOS.CONTROLE FROM ABASTECIMENTOS WHERE data = $1", {data});
    for (int i = 0; i < linhas.rows(); ++i) EncriptaAbastecimento(linhas.getInt32(i, 0));
}

// Digests computed by the line builders.

void TP2::Encripta(std::string_view pCodPro, std::string_view pMD5) {
    try {
        // The digest arrives already computed and is stored unchecked, together with today's date
        // as the last movement. Callers should therefore write only when the digest has really
        // changed, as EncriptaTodos_P2_E2 does.
        executa("UPDATE PRODUTOS SET MD5 = $1, DATA_ULTIMA_MOVIMENTACAO = $2 WHERE CODPRO = $3",
                {pMD5, hoje(), pCodPro});
    } catch (const std::exception& e) {
        exibeErro(std::string("Erro Encriptando P2!\r") + e.what());
    }
}

// Stores the stock digest alone and leaves the movement date as it was. An error is shown and
// swallowed, so a caller walking many products carries on.
void TE2::Encripta(std::string_view pCodPro, std::string_view pMD5) {
    try {
        executa("UPDATE PRODUTOS SET MD5E2 = $1 WHERE CODPRO = $2", {pMD5, pCodPro});
    } catch (const std::exception& e) {
        exibeErro(std::string("Erro Encriptando E2!\r") + e.what());
    }
}

}  // namespace talvery::model
