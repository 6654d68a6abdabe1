// The line builders of the register file: each record type's selection for a period (dates
// bound as parameters) and its fields in their forms, with the "?" marks of the product and
// stock lines whose rows no longer match their stored digests.
#include <cmath>
#include <string>

#include "core/text.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/query.hpp"
#include "model/fiscal/paf_ecf.hpp"
#include "service/utils/utils.hpp"

namespace talvery::model {

namespace {

using persistence::LocalContext;
using persistence::SqlParams;

constexpr char kCR = '\r';
constexpr int kCnpj = 14;
constexpr int kDescricao = 50;
constexpr int kUnidade = 6;
constexpr int kCorteUnidadeEstoque = 2;
constexpr int kSerie = 20;
constexpr int kTipoEcf = 7;

db::Result executa(const char* sql, const SqlParams& params = {}) {
    return LocalContext::connection().execPrepared(sql, persistence::boundValues(params));
}

// One row of a selection, read by column name; a null reads as empty text or 0.
class Linha {
  public:
    // Keeps a reference to the result, not a copy, so the result must outlive the Linha.
    Linha(const db::Result& r, int i) : r_(r), i_(i) {}
    bool nulo(std::string_view c) const { return r_.isNull(i_, r_.column(c)); }
    std::string t(std::string_view c) const { return TextoColuna(r_, i_, r_.column(c)); }
    // A null becomes 0 here just as in the signature texts; a different default would make the two
    // digests of the same row disagree.
    double n(std::string_view c) const { return nulo(c) ? 0 : r_.getDouble(i_, c); }
    // A null date gives empty text rather than eight blanks; a field that must keep its width has
    // to be filled by the caller.
    std::string d8(std::string_view c) const { return nulo(c) ? "" : FormaD8(r_.getDate(i_, c)); }
    std::string t6(std::string_view c) const {
        return nulo(c) ? "" : FormaT6(r_.getTime(i_, r_.column(c)));
    }
    // An integer field: the column's text as a decimal number ("01" gives "1").
    std::string inteiro(std::string_view c) const {
        const std::string s = t(c);
        // stoll throws on text that is empty, not a number or out of range. The catch swallows
        // that, and the text is returned as it was read.
        try {
            std::size_t fim = 0;
            const long long v = std::stoll(s, &fim);
            // The whole text must have been consumed, so "12A" stays "12A" instead of turning into
            // "12".
            if (fim == s.size()) return std::to_string(v);
        } catch (const std::exception&) {
        }
        return s;
    }

  private:
    const db::Result& r_;
    int i_;
};

std::string Z(std::string_view texto, int n) { return utils::CompletaZerosEsquerda(texto, n); }
// Takes the value first, while FormataNumeroZeros takes it last; mind the order when moving a call
// from one to the other.
std::string N(double valor, int w, int d) { return utils::FormataNumeroZeros(w, d, valor); }
std::string cnpjZ14(std::string_view cnpj, Marcas m) { return Z(RemoveMarcas(cnpj, m), kCnpj); }
std::string marcado(const std::string& unidade, bool confere) {
    return confere ? unidade : TPAFECF::PreencheBranco(unidade, '?');
}

// The second character of the code decides: "060" gives "F", "000" gives "T", "041" gives "I".
// Codes shorter than two characters also give "I", which keeps the index below in range.
std::string situacaoTributaria(std::string_view cst) {
    if (cst.size() < 2) return "I";
    switch (cst[1]) {
        case '0':
            return "T";
        case '6':
            return "F";
        case '9':
            return "S";
        default:
            return "I";
    }
}

// Must follow the same rule as its namesake among the signature forms, or products with a null
// indicator would be marked as changed.
std::string tQuandoNulo(const Linha& l, std::string_view c) { return l.nulo(c) ? "T" : l.t(c); }

// Ends in a blank so that callers can append their ORDER BY. Because of the CROSS JOIN, an empty
// EMPRESA yields no products at all, unlike the LEFT JOIN of the signature selections. Rows with a
// null ATIVO are left out along with those marked 'N'.
constexpr const char* kProdutosAtivos =
    "SELECT EMPRESA.CNPJ, PRODUTOS.CODPRO, PRODUTOS.NOMPRO, PRODUTOS.UNI,"
    " PRODUTOS.ESTOQUE_INICIODIA, PRODUTOS.PRO_IPPT, PRODUTOS.VALVENDA, PRODUTOS.CSTSAI,"
    " PRODUTOS.PERICMSE, PRODUTOS.PRO_IAT, PRODUTOS.MD5E2, PRODUTOS.MD5"
    " FROM PRODUTOS CROSS JOIN EMPRESA WHERE PRODUTOS.ATIVO <> 'N' ";

// Fills the product line's fields from a products row; the text its digest covers is the
// line's fields with the raw CST in place of the letter.
std::string preencheP2(TP2& p, const Linha& l) {
    p.TipoRegistro = "P2";
    p.CNPJ = cnpjZ14(text::trim(l.t("cnpj")), Marcas::B);
    // The constant is borrowed for its value: the product code is also 14 characters wide.
    p.Codigo = Z(l.t("codpro"), kCnpj);
    p.Descricao = FormaP(Corta(Maiusculas(l.t("nompro")), kDescricao), kDescricao);
    p.Unidade = FormaP(Corta(l.t("uni"), kUnidade), kUnidade);
    p.IAT = tQuandoNulo(l, "pro_iat");
    p.IPPT = tQuandoNulo(l, "pro_ippt");
    // The raw code is kept beside its letter because the two go to different places: the code into
    // the digest text, the letter into the printed line.
    p.CST = l.t("cstsai");
    p.SituacaoTributaria = situacaoTributaria(p.CST);
    p.Aliquota = FormaAliquota(l.n("pericmse"));
    p.ValorUnitario = FormaValorUnitario(l.n("valvenda"));
    p.MD5 = l.t("md5");
    // The order and the forms must equal those of the product signature, which is checked against
    // the same stored digest. TipoRegistro and the digest itself are not part of the text.
    return p.CNPJ + p.Codigo + p.Descricao + p.Unidade + p.IAT + p.IPPT + p.CST + p.Aliquota +
           p.ValorUnitario;
}

// The line starts with the carriage return instead of ending with it, so records can be appended
// to a first line that has none. Here the tax letter replaces the raw code, which is why the
// digest cannot be recomputed from the printed line.
std::string linhaP2(const TP2& p, bool confere) {
    return std::string(1, kCR) + p.TipoRegistro + p.CNPJ + p.Codigo + p.Descricao +
           marcado(p.Unidade, confere) + p.IAT + p.IPPT + p.SituacaoTributaria + p.Aliquota +
           p.ValorUnitario;
}

// Fills the stock line's fields; the result is the text its digest covers (the unit before
// any mark).
std::string preencheE2(TE2& e, std::string cnpj, std::string codigo, std::string_view nome,
                       std::string unidade, double quantidade) {
    e.TipoRegistro = "E2";
    e.CNPJ = std::move(cnpj);
    e.CodigoProduto = std::move(codigo);
    e.DescricaoProduto = FormaP(Corta(nome, kDescricao), kDescricao);
    // Pads but does not cut: the caller passes the unit already shortened to the length the digest
    // expects.
    e.Unidade = FormaP(unidade, kUnidade);
    e.Mensuracao = quantidade < 0 ? "-" : "+";
    // The sign is in Mensuracao, so the quantity is written as a magnitude.
    e.Quantidade = N(std::fabs(quantidade), 9, 3);
    return e.CNPJ + e.CodigoProduto + e.DescricaoProduto + e.Unidade + e.Mensuracao + e.Quantidade;
}

// Fills the line from a products row with the opening stock of the day. Cutting the unit to 2
// characters here matches the stock signature; the description keeps its case, unlike that of the
// product line.
std::string preencheE2(TE2& e, const Linha& l) {
    return preencheE2(e, cnpjZ14(text::trim(l.t("cnpj")), Marcas::B), Z(l.t("codpro"), kCnpj),
                      l.t("nompro"), Corta(l.t("uni"), kCorteUnidadeEstoque),
                      l.n("estoque_iniciodia"));
}

std::string linhaE2(const TE2& e, bool confere) {
    return std::string(1, kCR) + e.TipoRegistro + e.CNPJ + e.CodigoProduto + e.DescricaoProduto +
           marcado(e.Unidade, confere) + e.Mensuracao + e.Quantidade;
}

// Reads the first EMPRESA row, and gives empty text when the table has none or the column is null.
std::string cnpjEmpresa() {
    const db::Result r = executa("SELECT EMPRESA.CNPJ FROM EMPRESA");
    return r.empty() ? std::string() : TextoColuna(r, 0, 0);
}

// Compares in memory, without another query. The stored digest is trimmed but its case counts, and
// an empty one does not match because an MD5 in hex is not empty.
bool confere(const std::string& texto, const std::string& armazenado) {
    return TPAFECF::EncriptaStringMD5(texto) == text::trim(armazenado);
}

// Codes other than these three, including an empty one, count as pending. The accented text is
// padded by characters, so it still lines up in its field of 10.
std::string statusC2(std::string_view imprimiu) {
    if (imprimiu == "A") return "AFERIÇÃO";
    if (imprimiu == "S") return "EMITIDO CF";
    if (imprimiu == "N") return "EMITIDO NF";
    return "PENDENTE";
}

}  // namespace

// Opens without a carriage return, unlike the record lines of the other types that are appended
// after it. The period is not used.
std::string TU1::GeraLinha(TDate /*pDataInicial*/, TDate /*pDataFinal*/) {
    const db::Result r = executa(
        "SELECT EMPRESA.CNPJ, EMPRESA.INSCRICAO_ESTADUAL, EMPRESA.INSCRICAO_MUNICIPAL,"
        " EMPRESA.RAZAO_SOCIAL FROM EMPRESA");
    const bool vazio = r.empty();
    // Without an EMPRESA row no column is read, and the fields are built from empty text; the line
    // is then the type followed by blanks, at its full width.
    auto coluna = [&](std::string_view c) { return vazio ? std::string() : Linha(r, 0).t(c); };
    Tipo = "U1";
    CNPJ = FormaP(RemoveMarcas(coluna("cnpj"), Marcas::A), kCnpj);
    InscEstadual = FormaP(RemoveMarcas(coluna("inscricao_estadual"), Marcas::A), kCnpj);
    InscMunicipal = FormaP(RemoveMarcas(coluna("inscricao_municipal"), Marcas::A), kCnpj);
    RazaoSocial = FormaP(Corta(coluna("razao_social"), kDescricao), kDescricao);
    return Tipo + CNPJ + InscEstadual + InscMunicipal + RazaoSocial;
}

// Writes the payment totals of the period, both end dates included, and leaves out the change
// given back ('TROCO'). The fields of the object are overwritten for each row, so after the call
// they hold the last one.
std::string TA2::GeraLinhas(TDate pDataInicial, TDate pDataFinal) {
    const db::Result r = executa(
        "SELECT PAFECF_A2.DATAFISCAL, PAFECF_A2.NOMEFORMA, PAFECF_A2.TIPOVENDA, PAFECF_A2.VALOR,"
        " PAFECF_A2.MD5 FROM PAFECF_A2 WHERE PAFECF_A2.DATAFISCAL BETWEEN $1 AND $2"
        " AND PAFECF_A2.NOMEFORMA <> 'TROCO'"
        " ORDER BY PAFECF_A2.DATAFISCAL, PAFECF_A2.NOMEFORMA, PAFECF_A2.TIPOVENDA",
        {pDataInicial, pDataFinal});
    std::string out;
    for (int i = 0; i < r.rows(); ++i) {
        const Linha l(r, i);
        Tipo = "A2";
        Data = r.getDate(i, "datafiscal");
        Descricao = l.t("nomeforma");
        Codigo_Tipo = l.nulo("tipovenda") ? 0 : r.getInt32(i, "tipovenda");
        Valor = l.n("valor");
        MD5 = l.t("md5");
        // The unpadded Codigo_Tipo is written as its plain number, and the amount as cents: 10.5
        // becomes "000000001050".
        out += std::string(1, kCR) + Tipo + FormaD8(Data) + FormaP(Descricao, 25) +
               std::to_string(Codigo_Tipo) + FormaV(Valor, 12);
    }
    return out;
}

// Looks up the amount by the day, description and type held in the object, so Data, Descricao and
// Codigo_Tipo must be set first. No matching row and a null amount both give 0.
double TA2::ValorA2Diario() {
    const db::Result r = executa(
        "SELECT PAFECF_A2.VALOR FROM PAFECF_A2 WHERE PAFECF_A2.DATAFISCAL = $1"
        " AND PAFECF_A2.NOMEFORMA = $2 AND PAFECF_A2.TIPOVENDA = $3",
        {Data, Descricao, Codigo_Tipo});
    return r.empty() || r.isNull(0, 0) ? 0 : r.getDouble(0, 0);
}

std::string TP2::GeraLinhas(TDate /*pDataInicial*/, TDate /*pDataFinal*/) {
    const db::Result r = executa(
        (std::string(kProdutosAtivos) + "ORDER BY PRODUTOS.CODPRO, PRODUTOS.NOMPRO").c_str());
    TPAFECF paf;
    std::string out;
    for (int i = 0; i < r.rows(); ++i) {
        // The returned digest text is not needed here, as VerificaHashProduto below rebuilds it
        // from the database.
        preencheP2(*this, Linha(r, i));
        // Costs one more query for each product, with the code passed exactly as stored so that it
        // finds its row.
        out += linhaP2(*this, paf.VerificaHashProduto(r.getText(i, "codpro")));
    }
    return out;
}

// Works in two modes: the full one reads the active products with their opening stock, the other
// writes only the items the caller hands over, with the quantities they carry.
std::string TE2::GeraLinhas(bool pTipoE2Total, const std::vector<TItemEstoque>* pCdsProdutos) {
    TPAFECF paf;
    std::string out;
    if (pTipoE2Total) {
        const db::Result r =
            executa((std::string(kProdutosAtivos) + "ORDER BY PRODUTOS.CODPRO").c_str());
        for (int i = 0; i < r.rows(); ++i) {
            preencheE2(*this, Linha(r, i));
            MD5 = r.getText(i, "md5e2");
            out += linhaE2(*this, paf.VerificaHashE2(r.getText(i, "codpro")));
        }
        return out;
    }
    // Outside the full mode a missing list is a valid input and gives no lines.
    if (pCdsProdutos == nullptr) return out;
    const std::string cnpj = cnpjZ14(cnpjEmpresa(), Marcas::B);
    for (const TItemEstoque& item : *pCdsProdutos) {
        preencheE2(*this, cnpj, FormaP(item.CODPRO, kCnpj), item.NOMPRO, item.UNI, item.QTDEAT);
        MD5 = item.MD5;
        out += linhaE2(*this, paf.VerificaHashProduto(item.CODPRO));
    }
    return out;
}

// In the full mode one selection feeds both record types and the digests are compared in memory,
// which spares the queries that TP2 and TE2 make for each product.
std::string TREG_P2_E2::Geralinhas(TDate pDataInicial, TDate pDataFinal, bool pTipoE2Total,
                                   const std::vector<TItemEstoque>* pCdsProdutos) {
    // Two buffers are filled in the same loop so that the P2 lines all come before the E2 lines.
    std::string p2;
    std::string e2;
    if (pTipoE2Total) {
        const db::Result r =
            executa((std::string(kProdutosAtivos) + "ORDER BY PRODUTOS.CODPRO").c_str());
        for (int i = 0; i < r.rows(); ++i) {
            const Linha l(r, i);
            // The order matters: preencheP2 fills P2.MD5 in the same call that compares it. It
            // works because confere takes the stored digest by reference and reads it only after
            // its arguments have been evaluated; passed by value, it could still be the digest of
            // the previous product.
            p2 += linhaP2(P2, confere(preencheP2(P2, l), P2.MD5));
            const std::string estoque = preencheE2(E2, l);
            E2.MD5 = l.t("md5e2");
            e2 += linhaE2(E2, confere(estoque, E2.MD5));
        }
        return p2 + e2;
    }
    // With a partial stock list the product lines still cover all active products; only the stock
    // lines are limited to the given items.
    p2 = P2.GeraLinhas(pDataInicial, pDataFinal);
    if (pCdsProdutos != nullptr) {
        const std::string cnpj = cnpjZ14(text::trim(cnpjEmpresa()), Marcas::B);
        for (const TItemEstoque& item : *pCdsProdutos) {
            // The digest is computed over the quantity carried by the item and compared with the
            // digest carried by the item, so the list must bring both from the same state of the
            // product.
            const std::string estoque =
                preencheE2(E2, cnpj, Z(item.CODPRO, kCnpj), item.NOMPRO,
                           Corta(text::trim(item.UNI), kCorteUnidadeEstoque), item.QTDEAT);
            E2.MD5 = item.MD5;
            e2 += linhaE2(E2, confere(estoque, E2.MD5));
        }
    }
    return p2 + e2;
}

// Re-signs the active products in one pass, computing both texts from the row already read and
// writing only the digests that differ. Failed writes are reported inside Encripta and do not stop
// the loop.
void TREG_P2_E2::EncriptaTodos_P2_E2() {
    const db::Result r =
        executa((std::string(kProdutosAtivos) + "ORDER BY PRODUTOS.CODPRO").c_str());
    for (int i = 0; i < r.rows(); ++i) {
        const Linha l(r, i);
        const std::string codpro = l.t("codpro");
        const std::string produto = TPAFECF::EncriptaStringMD5(preencheP2(P2, l));
        // Skipping equal digests saves more than an update: TP2::Encripta also sets the last
        // movement date, which must not move for an unchanged product.
        if (produto != text::trim(P2.MD5)) TP2::Encripta(codpro, produto);
        const std::string estoque = TPAFECF::EncriptaStringMD5(preencheE2(E2, l));
        if (estoque != l.t("md5e2")) TE2::Encripta(codpro, estoque);
    }
}

// Describes the printer of the last stock update as a single line. No matching printer gives empty
// text, without even a carriage return, so the record is simply absent from the output.
std::string TE3::GeraLinha() {
    const db::Result r = executa(
        "SELECT ECF.ECFSERIE, ECF.MFD_ADICIONAL, ECF.TIPO_ECF, ECF.ECFMARCA, ECF.ECFMODELO,"
        " EMPRESA.PAF_DATA_ULT_ESTOQUE, EMPRESA.PAF_HORA_ULT_ESTOQUE"
        " FROM EMPRESA INNER JOIN ECF ON ECF.IDECF = EMPRESA.PAF_ECF_ULT_ESTOQUE LIMIT 1");
    if (r.empty()) return {};
    const Linha l(r, 0);
    TipoRegistro = "E3";
    NumeroFabricacao = FormaP(l.t("ecfserie"), kSerie);
    MFAdicional = FormaP(l.t("mfd_adicional"), 1);
    TipoECF = FormaP(l.t("tipo_ecf"), kTipoEcf);
    MarcaECF = FormaP(l.t("ecfmarca"), kSerie);
    ModeloECF = FormaP(l.t("ecfmodelo"), kSerie);
    // The date and time are written as they come from d8 and t6, without padding, so a null makes
    // the line shorter.
    DataEstoque = l.d8("paf_data_ult_estoque");
    HoraEstoque = l.t6("paf_hora_ult_estoque");
    return std::string(1, kCR) + TipoRegistro + NumeroFabricacao + MFAdicional + TipoECF +
           MarcaECF + ModeloECF + DataEstoque + HoraEstoque;
}

// One line for each pump substitution dated within the period, both ends included. The joins
// require the pump to exist and EMPRESA to have a row.
std::string TB2::GeraLinhas(TDate pDataInicial, TDate pDataFinal) {
    const db::Result r = executa(
        "SELECT EMPRESA.CNPJ, BOMBAS.ILHA, BOMBAS_SUBSTITUICAO.CODBOM, BOMBAS_SUBSTITUICAO.DATA,"
        " BOMBAS_SUBSTITUICAO.HORA, BOMBAS_SUBSTITUICAO.MOTIVO,"
        " BOMBAS_SUBSTITUICAO.CNPJ_EMPRESA_MANUTENCAO, BOMBAS_SUBSTITUICAO.CPF_TECNICO,"
        " BOMBAS_SUBSTITUICAO.LACRE_REMOVIDO, BOMBAS_SUBSTITUICAO.LACRE_APLICADO,"
        " BOMBAS_SUBSTITUICAO.ENCERRANTE_ANTES, BOMBAS_SUBSTITUICAO.ENCERRANTE_DEPOIS"
        " FROM BOMBAS_SUBSTITUICAO INNER JOIN BOMBAS ON BOMBAS.CODBOM = BOMBAS_SUBSTITUICAO.CODBOM"
        " CROSS JOIN EMPRESA WHERE BOMBAS_SUBSTITUICAO.DATA BETWEEN $1 AND $2"
        " ORDER BY BOMBAS_SUBSTITUICAO.DATA, BOMBAS.ILHA, BOMBAS_SUBSTITUICAO.CODBOM",
        {pDataInicial, pDataFinal});
    std::string out;
    for (int i = 0; i < r.rows(); ++i) {
        const Linha l(r, i);
        TipoRegistro = "B2";
        CNPJ = cnpjZ14(l.t("cnpj"), Marcas::C);
        // The number is normalised before padding, so a stored "01" is written as "1" followed by
        // two blanks.
        Bomba = FormaP(l.inteiro("ilha"), 3);
        Bico = FormaP(l.inteiro("codbom"), 3);
        Data = l.d8("data");
        Hora = l.t6("hora");
        Motivo = FormaP(l.t("motivo"), kDescricao);
        CNPJManutencao = cnpjZ14(l.t("cnpj_empresa_manutencao"), Marcas::A);
        CPFTecnico = Z(RemoveMarcas(l.t("cpf_tecnico"), Marcas::A), 11);
        LacreRemovido = FormaP(l.t("lacre_removido"), 15);
        LacreAplicado = FormaP(l.t("lacre_aplicado"), 15);
        // The meter readings take 15 positions with 3 decimals, the same form as those of the
        // fueling lines.
        EncAntes = N(l.n("encerrante_antes"), 15, 3);
        EncDepois = N(l.n("encerrante_depois"), 15, 3);
        out += std::string(1, kCR) + TipoRegistro + CNPJ + Bomba + Bico + Data + Hora + Motivo +
               CNPJManutencao + CPFTecnico + LacreRemovido + LacreAplicado + EncAntes + EncDepois;
    }
    return out;
}

// Writes the fuelings of the period by DATAFISCAL, ordered by island, nozzle and initial meter
// reading, so that consecutive readings of a nozzle stand together.
std::string TC2::GeraLinhas(TDate pDataInicial, TDate pDataFinal) {
    const db::Result r = executa(
        "SELECT EMPRESA.CNPJ, ABASTECIMENTOS.CONTROLE, BOMBAS.CODTAN, ABASTECIMENTOS.BOMBA,"
        " BOMBAS.CODBOM, PRODUTOS.NOMPRO, ABASTECIMENTOS.DATAFISCAL, ABASTECIMENTOS.HORA,"
        " ABASTECIMENTOS.EI, ABASTECIMENTOS.ENCERRANTE, ABASTECIMENTOS.IMPRIMIU,"
        " ABASTECIMENTOS.DOCU, ABASTECIMENTOS.CUPOM, ABASTECIMENTOS.LITROS, ECF.ECFSERIE,"
        " PEDIDO.DTFISCAL, PEDIDO.HSMOV FROM ABASTECIMENTOS"
        " INNER JOIN BOMBAS ON ABASTECIMENTOS.BOMBA = BOMBAS.CODBOM"
        " INNER JOIN PRODUTOS ON PRODUTOS.CODPRO = ABASTECIMENTOS.CODPRO"
        " LEFT JOIN PEDIDO ON PEDIDO.CODI = ABASTECIMENTOS.DOCU"
        " LEFT JOIN ECF ON ECF.IDECF = PEDIDO.IDECF CROSS JOIN EMPRESA"
        " WHERE ABASTECIMENTOS.DATAFISCAL BETWEEN $1 AND $2"
        " ORDER BY BOMBAS.ILHA, BOMBAS.CODBOM, ABASTECIMENTOS.EI",
        {pDataInicial, pDataFinal});
    std::string out;
    for (int i = 0; i < r.rows(); ++i) {
        const Linha l(r, i);
        const std::string imprimiu = l.t("imprimiu");
        // Fuelings marked "X" are dropped here rather than in the selection, so a row with a null
        // mark still passes and is reported as pending.
        if (imprimiu == "X") continue;
        // Decides which document fields are filled. With "S", coupon 123 gives COO "000123" and NF
        // "000000"; otherwise DOCU 45 gives COO "000000" and NF "000045", and the printer, date
        // and time are blank.
        const bool cupom = imprimiu == "S";
        TipoRegistro = "C2";
        CNPJ = cnpjZ14(l.t("cnpj"), Marcas::A);
        IdAbast = FormaP(l.t("controle"), 15);
        Tanque = FormaP(l.inteiro("codtan"), 3);
        Bomba = FormaP(l.inteiro("bomba"), 3);
        Bico = FormaP(l.inteiro("codbom"), 3);
        Combustivel = FormaP(Corta(Maiusculas(l.t("nompro")), 20), 20);
        Data = l.d8("datafiscal");
        Horario = l.t6("hora");
        Encinicial = N(l.n("ei"), 15, 3);
        Encfinal = N(l.n("encerrante"), 15, 3);
        Status = FormaP(statusC2(imprimiu), 10);
        // Blanks of the exact width stand in for the missing coupon data, so the fields after it
        // keep their positions.
        ECF = cupom ? FormaP(l.t("ecfserie"), kSerie) : std::string(kSerie, ' ');
        DataCF = cupom ? l.d8("dtfiscal") : std::string(8, ' ');
        HoraCF = cupom ? l.t6("hsmov") : std::string(6, ' ');
        COO = cupom ? Z(l.t("cupom"), 6) : std::string(6, '0');
        NF = cupom ? std::string(6, '0') : Z(l.t("docu"), 6);
        Volume = N(l.n("litros"), 10, 3);
        out += std::string(1, kCR) + TipoRegistro + CNPJ + IdAbast + Tanque + Bomba + Bico +
               Combustivel + Data + Horario + Encinicial + Encfinal + Status + ECF + DataCF +
               HoraCF + COO + NF + Volume;
    }
    return out;
}

// Reports change given on card sales. The inner joins all have to match, so a sale without a
// printer, card record, administrator, supplier or customer gives no line, and one with several
// card records gives one line for each.
std::string TH2::GeraLInhas(TDate pDataInicial, TDate pDataFinal) {
    const db::Result r = executa(
        "SELECT FORNECEDORES.CGC, ECF.ECFSERIE, ECF.MFD_ADICIONAL, ECF.TIPO_ECF, ECF.ECFMARCA,"
        " ECF.ECFMODELO, CARTES.CUPOM, FORMASPAGRECEBIDA.VALOR, PEDIDO.DTFISCAL, CLIENTES.CPF,"
        " PEDIDO.CODI FROM FORMASPAGRECEBIDA"
        " INNER JOIN PEDIDO ON PEDIDO.CODI = FORMASPAGRECEBIDA.PEDIDO"
        " INNER JOIN ECF ON ECF.IDECF = PEDIDO.IDECF"
        " INNER JOIN CARTES ON CARTES.DOCU = PEDIDO.CODI"
        " INNER JOIN ADMINISTRADORA ON ADMINISTRADORA.CODADM = CARTES.CODADM"
        " INNER JOIN FORNECEDORES ON FORNECEDORES.FOR_COD_A = ADMINISTRADORA.CODIGO_FORNECEDOR"
        " INNER JOIN CLIENTES ON CLIENTES.CLI_COD_A = PEDIDO.CLIE"
        " WHERE FORMASPAGRECEBIDA.NOMEFORMA = 'TROCO' AND PEDIDO.DTFISCAL BETWEEN $1 AND $2"
        " ORDER BY FORNECEDORES.CGC, ECF.ECFSERIE, CARTES.CUPOM",
        {pDataInicial, pDataFinal});
    std::string out;
    for (int i = 0; i < r.rows(); ++i) {
        const Linha l(r, i);
        TipoRegistro = "H2";
        CNPJ = cnpjZ14(l.t("cgc"), Marcas::C);
        NumeroFabricacao = FormaP(l.t("ecfserie"), kSerie);
        MFAdicional = FormaP(l.t("mfd_adicional"), 1);
        TipoECF = FormaP(l.t("tipo_ecf"), kTipoEcf);
        MarcaECF = FormaP(l.t("ecfmarca"), kSerie);
        ModeloECF = FormaP(l.t("ecfmodelo"), kSerie);
        COO = Z(l.t("cupom"), 6);
        // No column of its own: the coupon number, as for COO.
        CCF = COO;
        ValorTroco = FormaV(l.n("valor"), 13);
        DataTroco = l.d8("dtfiscal");
        // The customer's number is padded to 14 like a CNPJ, so an 11-digit CPF gains three zeros
        // on the left.
        CPFCliente = cnpjZ14(l.t("cpf"), Marcas::C);
        CodiPedido = Z(l.t("codi"), 7);
        out += std::string(1, kCR) + TipoRegistro + CNPJ + NumeroFabricacao + MFAdicional +
               TipoECF + MarcaECF + ModeloECF + COO + CCF + ValorTroco + DataTroco + CPFCliente +
               CodiPedido;
    }
    return out;
}

// Joins the tables still open ('A', from RESTAURANTE) with the closed ones ('F', from PEDIDO). The
// UNION takes its column names from the first selection and matches the second by position, so a
// column added to one half must be added at the same place in the other.
std::string TS2::GeraLinhas(TDate pDataInicial, TDate pDataFinal) {
    const db::Result r = executa(
        "SELECT EMPRESA.CNPJ, MESAS.* FROM ("
        " SELECT RESTAURANTE.DATA_ABERTURA, RESTAURANTE.HORA_ABERTURA,"
        " CAST('A' AS VARCHAR) AS SITUACAO, COALESCE(RESTAURANTE.VALOR_ITENS, 0) AS VALOR_TOTAL,"
        " COALESCE(CAST(RESTAURANTE.COO_CONFERENCIA AS VARCHAR), '') AS COO_COFERENCIA,"
        " COALESCE(RG.ECFSERIE, '') AS ECFRGSERIE, CAST('' AS VARCHAR) AS NRCUPOM,"
        " CAST('' AS VARCHAR) AS ECFCFSERIE FROM RESTAURANTE"
        " LEFT JOIN ECF RG ON RG.IDECF = RESTAURANTE.IDECF_COO_CONFERENCIA"
        " WHERE RESTAURANTE.DATA_ABERTURA BETWEEN $1 AND $2"
        " UNION"
        " SELECT PEDIDO.DATA_ABERTURA, PEDIDO.HORA_ABERTURA, 'F', PEDIDO.VALORTOTAL,"
        " CAST(PEDIDO.COO_CONFERENCIA AS VARCHAR), RG.ECFSERIE,"
        " CAST(SUBSTRING(PEDIDO.CUPOM FROM 1 FOR 8) AS VARCHAR), CF.ECFSERIE FROM PEDIDO"
        " LEFT JOIN ECF RG ON RG.IDECF = PEDIDO.IDECF_CONFERENCIA"
        " LEFT JOIN ECF CF ON CF.IDECF = PEDIDO.IDECF"
        " WHERE PEDIDO.DATA_ABERTURA BETWEEN $1 AND $2) MESAS CROSS JOIN EMPRESA"
        " ORDER BY MESAS.DATA_ABERTURA, MESAS.HORA_ABERTURA",
        {pDataInicial, pDataFinal});
    std::string out;
    for (int i = 0; i < r.rows(); ++i) {
        const Linha l(r, i);
        TipoRegistro = "S2";
        CNPJ = cnpjZ14(l.t("cnpj"), Marcas::A);
        DataAbertura = l.d8("data_abertura");
        HoraAbertura = l.t6("hora_abertura");
        Sitacao = l.t("situacao");
        ValorTotal = FormaV(l.n("valor_total"), 13);
        // The lookup name must repeat the spelling of the alias in the selection; correcting only
        // one of them breaks the read.
        COOConferencia = FormaP(l.t("coo_coferencia"), 9);
        ECFSerieRG = FormaP(l.t("ecfrgserie"), kSerie);
        COOCupom = FormaP(l.t("nrcupom"), 9);
        ECFSerieCF = FormaP(l.t("ecfcfserie"), kSerie);
        out += std::string(1, kCR) + TipoRegistro + CNPJ + DataAbertura + HoraAbertura + Sitacao +
               ValorTotal + COOConferencia + ECFSerieRG + COOCupom + ECFSerieCF;
    }
    return out;
}

// One line for each item of the tables opened in the period. Items reach their table through MESA,
// and an item whose product no longer exists is left out by the join.
std::string TS3::GeraLinhas(TDate pDataInicial, TDate pDataFinal) {
    const db::Result r = executa(
        "SELECT EMPRESA.CNPJ, RESTAURANTE.DATA_ABERTURA, RESTAURANTE.HORA_ABERTURA,"
        " PRODUTOS.CODBAR, RESTAURANTE_ITENS.CODPRO, PRODUTOS.NOMPRO,"
        " RESTAURANTE_ITENS.QUANTIDADE, PRODUTOS.UNI, RESTAURANTE_ITENS.VALOR_UNITARIO"
        " FROM RESTAURANTE_ITENS INNER JOIN RESTAURANTE ON RESTAURANTE.MESA = "
        "RESTAURANTE_ITENS.MESA"
        " INNER JOIN PRODUTOS ON PRODUTOS.CODPRO = RESTAURANTE_ITENS.CODPRO CROSS JOIN EMPRESA"
        " WHERE RESTAURANTE.DATA_ABERTURA BETWEEN $1 AND $2"
        " ORDER BY RESTAURANTE.DATA_ABERTURA, RESTAURANTE.HORA_ABERTURA",
        {pDataInicial, pDataFinal});
    std::string out;
    for (int i = 0; i < r.rows(); ++i) {
        const Linha l(r, i);
        const std::string codbar = l.t("codbar");
        TipoRegistro = "S3";
        CNPJ = cnpjZ14(l.t("cnpj"), Marcas::A);
        DataAbertura = l.d8("data_abertura");
        HoraAbertura = l.t6("hora_abertura");
        // The bar code goes first; a product without one is identified by its internal code.
        CodigoProduto = FormaP(codbar.empty() ? l.t("codpro") : codbar, kCnpj);
        DescricaoProduto = FormaP(l.t("nompro"), 100);
        // FormaV writes two decimals, so 1.5 becomes "0000150" and further decimals of the
        // quantity are rounded away.
        Quantidade = FormaV(l.n("quantidade"), 7);
        Unidade = FormaP(l.t("uni"), 3);
        ValorUnitario = FormaV(l.n("valor_unitario"), 8);
        out += std::string(1, kCR) + TipoRegistro + CNPJ + DataAbertura + HoraAbertura +
               CodigoProduto + DescricaoProduto + Quantidade + Unidade + ValorUnitario;
    }
    return out;
}

// Identifies the software house rather than the company. GetDadosSoftwareHouse receives both
// registrations, and the fields are cleaned of marks before they are padded with blanks.
void TN1::Geralinha(TPAFECF& pGerador, std::string_view IE, std::string_view IM) {
    const TRSoftwareHouse sh = pGerador.GetDadosSoftwareHouse(IE, IM);
    TipoRegistro = "N1";
    CNPJ = FormaP(RemoveMarcas(sh.CNPJ, Marcas::A), kCnpj);
    INSC_ESTADUAL = FormaP(RemoveMarcas(sh.IE, Marcas::A), kCnpj);
    INSC_MUNICIPAL = FormaP(RemoveMarcas(sh.IM, Marcas::A), kCnpj);
    RAZAO_SOCIAL = FormaP(Corta(sh.RazaoSocial, kDescricao), kDescricao);
    // Assigns instead of appending, so this must be the first record generated: text already in
    // TextoArquivo is discarded.
    pGerador.TextoArquivo = TipoRegistro + CNPJ + INSC_ESTADUAL + INSC_MUNICIPAL + RAZAO_SOCIAL;
}

// Closes what TN1 began. TotalRegistrosN3 is only read here, so the caller must set it beforehand;
// "12" is written as "000012".
void TN9::GeraLinha(TPAFECF& pGerador, std::string_view IE, std::string_view IM) {
    constexpr int kTotalN3 = 6;
    const TRSoftwareHouse sh = pGerador.GetDadosSoftwareHouse(IE, IM);
    TipoRegistro = "N9";
    CNPJ_MF = cnpjZ14(sh.CNPJ, Marcas::C);
    InscricaoEstadual = FormaP(RemoveMarcas(sh.IE, Marcas::C), kCnpj);
    // Appends to the shared text, with the carriage return in front to part it from the record
    // before.
    pGerador.TextoArquivo +=
        kCR + TipoRegistro + CNPJ_MF + InscricaoEstadual + Z(TotalRegistrosN3, kTotalN3);
}

}  // namespace talvery::model
