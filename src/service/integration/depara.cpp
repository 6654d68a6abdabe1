// Tdm_depara's datasets (routine, function, fields in their order), the code <-> identifier
// lookups with the values bound as parameters, and one table's walk.
#include "service/integration/depara.hpp"

#include <array>
#include <initializer_list>
#include <optional>

#include "core/error.hpp"
#include "core/utf8.hpp"
#include "platform/database/errors.hpp"
#include "service/data_modules/declarar_dataset.hpp"
#include "service/utils/utils.hpp"

namespace talvery::service::TwsTalvery {

namespace {

using namespace talvery::dataset;
using service::declarar;

// The datasets whose key and digest are not the first and third fields.
struct CamposEspeciais {
    // Compared with the dataset's Name, so it must be spelled, case included, as in the member's
    // initialiser in depara.hpp.
    std::string_view dataset;
    std::string_view chave;
    std::string_view md5;
};
// The first three have their key in front as well and are listed for their digest, which is not
// third. Only jcdsControleEstacionamento also has its key elsewhere, in the fourth field.
constexpr std::array<CamposEspeciais, 4> kCamposEspeciais{{
    {"jcdsFidelidade", "fdf_cd_fidelidade_filial", "fdf_ds_md5"},
    {"JCDSProdutoLocalizacao", "plo_cd_localizacao", "plo_ds_md5"},
    {"JCDSProdutoLocalizacaoItem", "pli_cd_localizacao_item", "pli_ds_md5"},
    {"jcdsControleEstacionamento", "cre_cd_controle_estacionamento", "cre_ds_md5"},
}};
// Both positions count from zero, so the digest at 2 is the third declared field.
constexpr std::size_t kPosicaoChave = 0;
constexpr std::size_t kPosicaoMd5 = 2;

// Finds the row by the dataset's name. Null means the positions apply, so a dataset renamed in the
// header but not in the table falls back to them without any error. The pointer goes into a
// constant table and stays valid.
const CamposEspeciais* especiais(const TJsonClientDataSet& jcds) {
    for (const auto& c : kCamposEspeciais) {
        if (c.dataset == jcds.Name) return &c;
    }
    return nullptr;
}

// One lookup kind: its table, its code column and what the identifier lookup returns.
struct Busca {
    // The kind the caller passes, matched exactly: "produto" does not find "PRODUTO".
    std::string_view tipo;
    // This name and the two below are joined into the SQL text, where no parameter can stand, so
    // they must come from these constant tables and not from a caller.
    std::string_view tabela;
    std::string_view codigo;
    // A whole SQL expression rather than a column name, written with the alias t that PesquisaIDT
    // gives the table. It stays empty in kBuscasReferencia, because PesquisaReferencia selects the
    // code column instead.
    std::string_view idt;
};

// The kinds of PesquisaIDT.
constexpr std::array<Busca, 11> kBuscasIdt{{
    {"PRODUTO", "produtos", "codpro", "t.IDT"},
    {"TANQUE", "tanques", "codtan", "t.IDT"},
    {"BOMBA", "bombas", "codbom", "t.IDT"},
    {"PRAZO", "prazos", "codpra", "t.IDT"},
    {"ADMINISTRADORA", "administradora", "codadm", "t.IDT"},
    {"PDV", "pdv", "codpdv", "t.IDT"},
    {"FUNCIONARIO", "funcionarios", "matr", "t.IDT"},
    {"CLIENTE", "clientes", "cli_cod_a", "t.IDT"},
    {"ECF", "ecf", "ECFORDEM", "t.IDT"},
    {"PRODUTO_LMC", "produtos", "codpro", "cast(t.CODLMC as integer)"},
    {"MOTORISTA", "CLIENTE_MOTORISTA", "CODIGO_MOTORISTA", "t.IDT"},
}};

// The kinds of PesquisaReferencia.
constexpr std::array<Busca, 9> kBuscasReferencia{{
    {"PRODUTO", "produtos", "codpro", {}},
    {"TANQUE", "tanques", "codtan", {}},
    {"BOMBA", "bombas", "codbom", {}},
    {"PRAZO", "prazos", "codpra", {}},
    {"ADMINISTRADORA", "administradora", "codadm", {}},
    {"PDV", "pdv", "CODPDV", {}},
    {"FUNCIONARIO", "funcionarios", "matr", {}},
    {"CLIENTE", "clientes", "cli_cod_a", {}},
    {"ECF", "ecf", "ECFORDEM", {}},
}};

// The employee code looked up when the reference is empty.
constexpr std::string_view kMatriculaPadrao = "00001";

// Templated on the size so that both tables, of 11 and 9 kinds, can use it. It returns a reference
// into the array it was given, so that array must outlive the result, as the constant tables do.
template <std::size_t N>
const Busca& buscaDe(const std::array<Busca, N>& buscas, std::string_view tipo) {
    for (const Busca& b : buscas) {
        if (b.tipo == tipo) return b;
    }
    // As an unknown kind leaves the query without a statement: the open fails.
    throw db::UsageError("Consulta sem comando para o tipo " + std::string(tipo), {}, {}, true);
}

// How retornareferencia brings a dataset's rows before filtering it.
enum class Abertura : std::uint8_t {
    Reabre,   // closed and opened again from the cloud
    SeVazio,  // opened from the cloud only when it holds no row
    NaoAbre,  // filtered as it stands
};

// How the result field's text becomes the reference.
enum class Forma : std::uint8_t {
    Texto,        // as it is
    SemPrimeiro,  // characters 2 to 7
    Inteiro,      // read as an integer and written back in decimal
};

// One row tells retornareferencia how to treat a dataset: when to fetch, which field to filter on,
// which field to read and how to turn its text into the result.
struct Referencia {
    // A pointer to member, not to an object, so the table can be constant and serve whichever
    // Tdm_depara the caller passes.
    TJsonClientDataSet Tdm_depara::*dataset;
    Abertura abertura;
    // The field and the one below are looked up by name, so both must be among the fields the
    // constructor declares for this dataset.
    std::string_view chave;
    std::string_view resultado;
    Forma forma;
};

// Three rows answer with a description instead of a reference: the plan of accounts, the stock and
// the city. The two NaoAbre rows rely on the caller having filled the dataset, since an empty one
// simply gives an empty answer.
constexpr std::array<Referencia, 8> kReferencias{{
    {&Tdm_depara::jcdsCentroCusto, Abertura::Reabre, "ccu_cd_centro_custo", "ccu_ds_referencia",
     Forma::Texto},
    {&Tdm_depara::jcdsPlanoContaGerencial, Abertura::Reabre, "plg_cd_plano_conta",
     "plg_ds_plano_conta", Forma::Texto},
    {&Tdm_depara::jcdsEstoque, Abertura::Reabre, "est_cd_estoque", "est_ds_estoque", Forma::Texto},
    {&Tdm_depara::jcdsFornecedor, Abertura::Reabre, "for_cd_fornecedor", "for_ds_referencia",
     Forma::SemPrimeiro},
    {&Tdm_depara::jcdsConta, Abertura::Reabre, "con_cd_conta", "con_ds_referencia", Forma::Inteiro},
    {&Tdm_depara::jcdsFuncionarioCargo, Abertura::NaoAbre, "fuc_cd_funcionario_cargo",
     "fuc_ds_referencia", Forma::Texto},
    {&Tdm_depara::jcdsCidade, Abertura::SeVazio, "cid_cd_cidade", "cid_ds_cidade", Forma::Texto},
    {&Tdm_depara::jcdsProdutoGrupo, Abertura::NaoAbre, "pgr_cd_produto_grupo", "pgr_ds_referencia",
     Forma::Texto},
}};

constexpr std::string_view kMsgJcdsNaoEncontrado = "Jcds nao encontrado.";
// The supplier's reference: from its second character, six at most.
constexpr std::size_t kInicioReferenciaFornecedor = 1;
// A limit, not a required length: with the start at 1, "F00012" gives "00012".
constexpr std::size_t kTamanhoReferenciaFornecedor = 6;

}  // namespace

// The order of the fields is part of the contract. CampoChaveDePara takes the first and
// CampoMd5DePara the third unless kCamposEspeciais names others, so a field added to a dataset
// read by position belongs after the third. The function given here lasts only until BuscaIDT puts
// its own in its place.
Tdm_depara::Tdm_depara(cloud::TJsonConnection* c) {
    declarar(jcdsCliente, "TALVERY_PDV", "CLIENTE_CONSULTAR", c,
             {IntegerField("cli_cd_cliente"), StringField("cli_ds_referencia", 6),
              StringField("cli_ds_md5", 100)});
    declarar(jcdsPdv, "TALVERY_PDV", "PDV_CONSULTAR", c,
             {IntegerField("pdv_cd_pdv"), StringField("pdv_ds_referencia", 3),
              StringField("pdv_ds_md5", 35)});
    declarar(jcdsfuncionario, "TALVERY_PDV", "FUNCIONARIO_CONSULTAR", c,
             {IntegerField("fun_cd_funcionario"), StringField("fun_ds_referencia", 5),
              StringField("fun_ds_md5", 35)});
    declarar(jcdstanque, "TALVERY_PDV", "TANQUE_CONSULTAR", c,
             {IntegerField("tan_cd_tanque"), StringField("tan_ds_referencia", 3),
              StringField("tan_ds_md5", 35)});
    declarar(jcdsbico, "TALVERY_PDV", "BICO_CONSULTAR", c,
             {IntegerField("bic_cd_bico"), StringField("bic_ds_referencia", 3),
              StringField("bic_ds_md5", 35)});
    declarar(jcdsPrazo, "TALVERY_PDV", "PRAZO_CONSULTAR", c,
             {IntegerField("pra_cd_prazo"), StringField("pra_ds_referencia", 3),
              StringField("pra_ds_md5", 35)});
    declarar(jcdsAdministradora, "TALVERY_PDV", "ADMINISTRADORA_CONSULTAR", c,
             {IntegerField("adm_cd_administradora"), StringField("adm_ds_referencia", 3),
              StringField("adm_ds_md5", 35)});
    declarar(jcdsProduto, "TALVERY_PDV", "PRODUTO_CONSULTAR", c,
             {IntegerField("pro_cd_produto"), StringField("pro_ds_referencia", 6),
              StringField("pro_ds_md5", 35)});
    declarar(jcdsCentroCusto, "TALVERY_PDV", "CENTRO_CUSTO_CONSULTAR", c,
             {IntegerField("ccu_cd_centro_custo"), StringField("ccu_ds_referencia", 8),
              StringField("ccu_ds_md5", 35)});
    // The name and tax number fields come after the digest, so the digest keeps the third
    // position.
    declarar(jcdsFornecedor, "TALVERY_PDV", "FORNECEDOR_CONSULTAR", c,
             {IntegerField("for_cd_fornecedor"), StringField("for_ds_referencia", 6),
              StringField("for_ds_md5", 32), StringField("for_ds_fantasia", 60),
              StringField("for_ds_cnpj_cpf", 20)});
    // With two fields there is no third one for CampoMd5DePara to take. retornareferencia reads
    // this dataset by field name.
    declarar(jcdsConta, "TALVERY_PDV", "CONTA_CONSULTAR", c,
             {IntegerField("con_cd_conta"), StringField("con_ds_referencia", 5)});
    declarar(jcdsFuncionarioCargo, "TALVERY_PDV", "FUNCIONARIO_CARGO_CONSULTAR", c,
             {IntegerField("fuc_cd_funcionario_cargo"), StringField("fuc_ds_referencia", 5)});
    // The third field here is the state's text, not a digest. retornareferencia uses the key and
    // the city name.
    declarar(jcdsCidade, "CIDADE", "COMBOBOX", c,
             {IntegerField("cid_cd_cidade"), StringField("cid_ds_cidade", 60),
              StringField("cid_ds_estado", 60), StringField("cid_ds_uf", 2)});
    declarar(jcdsProdutoGrupo, "TALVERY_PDV", "PRODUTO_GRUPO_CONSULTAR", c,
             {IntegerField("pgr_cd_produto_grupo"), StringField("pgr_ds_referencia", 3),
              StringField("pgr_ds_md5", 35)});
    declarar(jcdsEcf, "TALVERY_PDV", "ECF_CONSULTAR", c,
             {IntegerField("ECF_CD_ECF"), StringField("ECF_DS_ORDEM", 3),
              StringField("ECF_DS_MD5", 32)});
    declarar(jcdsProdutoTabela, "TALVERY_PDV", "CONSULTAR", c,
             {IntegerField("PRT_CD_PRODUTO_TABELA"), StringField("PRT_DS_PRODUTO_TABELA", 60),
              StringField("PRT_DS_MD5", 32)});
    declarar(jcdsEstoque, "TALVERY_PDV", "ESTOQUE_CONSULTAR", c,
             {IntegerField("est_cd_estoque"), StringField("est_ds_estoque", 60),
              StringField("est_ds_md5", 35)});
    // The description read by retornareferencia is the fourth field, so that the digest can stay
    // third.
    declarar(jcdsPlanoContaGerencial, "TALVERY_PDV", "CONSULTAR", c,
             {IntegerField("plg_cd_plano_conta"), StringField("plg_ds_nivel_hierarquia", 20),
              StringField("plg_ds_md5", 35), StringField("plg_ds_plano_conta", 60)});
    declarar(
        JCDSPremiacaoAcumulada, "PREMIACAO_ACUMULADA", "CONSULTA_PREMIACAO_UNIDADE_NEGOCIO", c,
        {IntegerField("pac_cd_premiacao_acumulada"), StringField("pac_ds_premiacao_acumulada", 80),
         StringField("pac_ds_md5", 35), IntegerField("pac_cd_tipo"), IntegerField("pac_cd_rede")});
    // The second field is the identifier of the parent award, so the digest is third as the
    // position rule needs.
    declarar(JCDSPremiacaoAcumuladaItem, "PREMIACAO_ACUMULADA",
             "CONSULTA_PREMIACAO_ITEM_UNIDADE_NEGOCIO", c,
             {IntegerField("pai_cd_premiacao_acumul_item"),
              IntegerField("pai_cd_premiacao_acumulada"), StringField("pai_ds_md5", 35),
              IntegerField("pai_cd_produto"), FloatField("pai_vl_quant_min_premiacao"),
              FloatField("pai_vl_fator_premiacao"), IntegerField("pai_vl_quant_vias_cupom")});
    declarar(JCDSClientePremiacaoAcumulada, "CLIENTE_PREMIACAO_ACUMULADA",
             "CONSULTA_CLIENTE_PREMIACAO_ACUMULADA_UNIDADE_NEGOCIO", c,
             {IntegerField("cpa_cd_cliente_premiacao_acum"), IntegerField("cpa_cd_cliente"),
              StringField("cpa_ds_md5", 35), IntegerField("cpa_cd_premiacao_acumulada")});
    declarar(jcdsPos, "TALVERY_PDV", "POS_CONSULTAR", c,
             {IntegerField("POS_CD_POS"), StringField("POS_DS_SERIAL", 60),
              StringField("POS_DS_MD5", 60)});
    // The digest is fourth. By position the walk would take plo_ds_localizacao for it, hence the
    // row in kCamposEspeciais.
    declarar(JCDSProdutoLocalizacao, "TALVERY_PDV", "CONSULTAR_PRODUTO_LOCALIZACAO", c,
             {IntegerField("plo_cd_localizacao"), IntegerField("plo_cd_unidade_negocio"),
              StringField("plo_ds_localizacao", 60), StringField("plo_ds_md5", 35)});
    // The third field is the product's identifier, so the digest, again the fourth, is found by
    // name.
    declarar(JCDSProdutoLocalizacaoItem, "TALVERY_PDV", "CONSULTAR_PRODUTO_LOCALIZACAO_ITEM", c,
             {IntegerField("pli_cd_localizacao_item"), IntegerField("pli_cd_localizacao"),
              IntegerField("pli_cd_produto"), StringField("pli_ds_md5", 35)});
    declarar(jcdsCfop, "TALVERY_PDV", "CFOP_CONSULTAR", c,
             {IntegerField("CFO_CD_CFOP"), StringField("CFO_DS_CFOP", 60),
              StringField("CFO_DS_MD5", 60)});
    declarar(jcdsComplementos, "TALVERY_PDV", "COMPLEMENTOS_CONSULTAR", c,
             {IntegerField("CPM_CD_COMPLEMENTO"), StringField("CPM_DS_REFERENCIA", 6),
              StringField("CPM_DS_MD5", 35), StringField("CPM_DS_COMPLEMENTO", 100),
              IntegerField("CPM_CD_PRODUTO"), FloatField("CPM_VL_QUANTIDADE"),
              FloatField("CPM_VL_VALOR")});
    declarar(jcdsComanda, "TALVERY_PDV", "COMANDA_CONSULTAR", c,
             {IntegerField("CMD_CD_COMANDA"), IntegerField("CMD_CD_REFERENCIA"),
              StringField("CMD_DS_MD5", 35), StringField("CMD_DS_CODIGO_BARRA", 15),
              BooleanField("CMD_BL_EXTRAVIADA"), BooleanField("CMD_BL_CORTESIA"),
              IntegerField("CMD_CD_CENTRO_CUSTO")});
    declarar(jcdsObservacoesPreparo, "TALVERY_PDV", "OBSERVACOES_PREPARO_CONSULTAR", c,
             {IntegerField("OBP_CD_OBSERVACAO"), StringField("OBP_DS_REFERENCIA", 6),
              StringField("OBP_DS_MD5", 35), StringField("OBP_DS_OBSERVACAO", 100)});
    declarar(jcdsImpressoraDisparo, "TALVERY_PDV", "IMPRESSORA_DISPARO_CONSULTAR", c,
             {IntegerField("IMD_CD_IMPRESSORA_DISPARO"), StringField("IMD_DS_PORTA", 100),
              StringField("OBP_DS_MD5", 32), StringField("IMD_DS_MODELO", 100),
              BooleanField("IMD_BL_CORTA_PAPEL"), IntegerField("IMD_CD_VELOCIDADE_PORTA"),
              IntegerField("IMD_CD_ESPACO_LINHAS"), IntegerField("IMD_CD_LINHAS_ENTRE_CUPONS")});
    declarar(jcdsCupomDesconto, "TALVERY_PDV", "CUPOM_DESCONTO_CONSULTAR", c,
             {IntegerField("CUD_CD_CUPOM_DESCONTO"), StringField("CUD_DS_DESCRICAO", 100),
              StringField("CUD_DS_MD5", 35)});
    declarar(jcdsPromocao, "TALVERY_PDV", "CONSULTAR_PROMOCAO", c,
             {IntegerField("prm_cd_promocao"), StringField("prm_ds_descricao", 200),
              StringField("prm_ds_md5", 35)});
    // The digest is the seventh field and is found by name. The third, fdf_cd_tipo_fidelidade, is
    // an integer.
    declarar(jcdsFidelidade, "TALVERY_PDV", "CONSULTAR_FIDELIDADE_UNIDADE", c,
             {IntegerField("fdf_cd_fidelidade_filial"), IntegerField("fdf_cd_unidade_negocio"),
              IntegerField("fdf_cd_tipo_fidelidade"), StringField("fdf_ds_url_envio_codigo"),
              StringField("fdf_ds_url_envio_venda"), StringField("fdf_ds_url_cancela_venda"),
              StringField("fdf_ds_md5"), StringField("tpl_ds_nome_fidelidade"),
              IntegerField("tlp_cd_tipo_fidelidade"), StringField("fdf_ds_url_gerar_token"),
              StringField("fdf_ds_usuario"), StringField("fdf_ds_senha")});
    // Neither position fits here: the first field is the product and the third the business unit,
    // while the digest is second and the key fourth. Both are found through kCamposEspeciais.
    declarar(
        jcdsControleEstacionamento, "TALVERY_PDV", "CONSULTAR_CONTROLE_ESTACIONAMENTO", c,
        {IntegerField("cre_cd_produto"), StringField("cre_ds_md5"),
         IntegerField("cre_cd_unidade_negocio"), IntegerField("cre_cd_controle_estacionamento")});
    declarar(jcdsConsultaPrazoFidelidade, "PRAZO_FIDELIDADE", "CONSULTAR", c,
             {IntegerField("prf_cd_prazo_fidelidade"), StringField("prf_ds_descricao", 60),
              IntegerField("prf_cd_fidelidade"), IntegerField("prf_cd_fidelidade_filial"),
              IntegerField("prf_cd_unidade_negocio"), StringField("descricao_fidelidade", 50)});
    jcdsConsultaPrazoFidelidade.RESTful = true;
    // Points at a field inside this same dataset, so it can be set only after declarar has created
    // the fields. The key is again the first one.
    jcdsConsultaPrazoFidelidade.ChavePrimaria = &jcdsConsultaPrazoFidelidade.Fields(0);
    declarar(jcdsDadosPrazoFidelidade, "PRAZO_FIDELIDADE", "CONSULTAR_ITEM", c,
             {IntegerField("prf_cd_prazo_fidelidade"), StringField("prf_ds_descricao", 60),
              IntegerField("prf_cd_fidelidade"), IntegerField("prf_cd_unidade_negocio"),
              IntegerField("prf_cd_fidelidade_filial")});
    jcdsDadosPrazoFidelidade.RESTful = true;
    jcdsDadosPrazoFidelidade.ChavePrimaria = &jcdsDadosPrazoFidelidade.Fields(0);
    // The third field is an integer order number, so the position rule for digests does not suit
    // this dataset.
    declarar(jcdsPrazoFidelidadeItem, "", "", c,
             {IntegerField("pfi_cd_prazo_fidelidade_item"), IntegerField("pfi_cd_prazo_fidelidade"),
              IntegerField("pfi_cd_ordem"), StringField("pfi_ds_codigo_envio", 16),
              StringField("pfi_ds_descricao_envio", 32), StringField("pfi_cd_tipo_transacao", 1),
              StringField("item_prazos", 255), IntegerField("pfi_cd_forma_recebimento"),
              StringField("ITEM_PRAZOS_ID", 250)});
    // A single field: the key is at position 0 and there is nothing at position 2, so neither this
    // dataset nor jcdsClientesExcluidos can be given to CampoMd5DePara.
    declarar(jcdsProdutosExcluidos, "", "", c, {IntegerField("pro_cd_produto")});
    jcdsProdutosExcluidos.EnviarNull = true;
    declarar(jcdsClientesExcluidos, "", "", c, {IntegerField("cli_cd_cliente")});
    jcdsClientesExcluidos.EnviarNull = true;
}

// The list is written by hand, so a new member of the class must be added here too or callers that
// go through the list will miss it. The pointers lead to members of this object and last only as
// long as it does.
std::vector<TJsonClientDataSet*> Tdm_depara::Datasets() {
    return {&jcdsCliente,
            &jcdsPdv,
            &jcdsfuncionario,
            &jcdstanque,
            &jcdsbico,
            &jcdsPrazo,
            &jcdsAdministradora,
            &jcdsProduto,
            &jcdsCentroCusto,
            &jcdsFornecedor,
            &jcdsConta,
            &jcdsFuncionarioCargo,
            &jcdsCidade,
            &jcdsProdutoGrupo,
            &jcdsEcf,
            &jcdsProdutoTabela,
            &jcdsEstoque,
            &jcdsPlanoContaGerencial,
            &JCDSPremiacaoAcumulada,
            &JCDSPremiacaoAcumuladaItem,
            &JCDSClientePremiacaoAcumulada,
            &jcdsPos,
            &JCDSProdutoLocalizacao,
            &JCDSProdutoLocalizacaoItem,
            &jcdsCfop,
            &jcdsComplementos,
            &jcdsComanda,
            &jcdsObservacoesPreparo,
            &jcdsImpressoraDisparo,
            &jcdsCupomDesconto,
            &jcdsPromocao,
            &jcdsFidelidade,
            &jcdsControleEstacionamento,
            &jcdsConsultaPrazoFidelidade,
            &jcdsDadosPrazoFidelidade,
            &jcdsPrazoFidelidadeItem,
            &jcdsProdutosExcluidos,
            &jcdsClientesExcluidos};
}

dataset::Field& CampoChaveDePara(const TJsonClientDataSet& jcds) {
    // The name wins over the position. For jcdsControleEstacionamento this gives
    // cre_cd_controle_estacionamento, where position 0 would give cre_cd_produto.
    if (const auto* e = especiais(jcds)) return jcds.FieldByName(e->chave);
    return jcds.Fields(kPosicaoChave);
}

dataset::Field& CampoMd5DePara(const TJsonClientDataSet& jcds) {
    // For a dataset outside the table the third field is taken whatever its name, so nothing here
    // checks that it really holds a digest.
    if (const auto* e = especiais(jcds)) return jcds.FieldByName(e->md5);
    return jcds.Fields(kPosicaoMd5);
}

int PesquisaIDT(Tdmp& dmp, std::string_view tabela, std::string_view referencia) {
    // Done before any SQL is built, so an unknown kind throws without reaching the database.
    const Busca& b = buscaDe(kBuscasIdt, tabela);
    std::string valor(referencia);
    // Only an employee gets a default. For the other kinds an empty reference is bound as it is
    // and compared with the code column.
    if (b.tipo == "FUNCIONARIO" && valor.empty()) valor = kMatriculaPadrao;
    // For "PRODUTO" the text becomes: select t.IDT as IDT from produtos t where t.idt is not null
    // and t.codpro = $1. Rows not yet paired with the cloud are left out, and the code itself
    // travels as the parameter.
    const std::string sql = "select " + std::string(b.idt) + " as IDT from " +
                            std::string(b.tabela) + " t where t.idt is not null and t." +
                            std::string(b.codigo) + " = $1";
    const db::Result r = dmp.Conect.exec(sql, {valor});
    // The null test is still needed although the query asks for t.idt not null: "PRODUTO_LMC"
    // selects CODLMC, which that condition does not cover. Callers cannot tell a missing record
    // from a null or a stored 0.
    if (r.empty() || r.isNull(0, 0)) return 0;
    return r.getInt32(0, 0);
}

// The reverse of PesquisaIDT, over fewer kinds: "PRODUTO_LMC" and "MOTORISTA" are not in its table
// and throw.
std::string PesquisaReferencia(Tdmp& dmp, std::string_view tabela, int idt) {
    const Busca& b = buscaDe(kBuscasReferencia, tabela);
    const std::string sql = "select t." + std::string(b.codigo) + " as ref from " +
                            std::string(b.tabela) + " t where t.IDT = $1";
    // The identifier is bound as decimal text, 42 as "42". If several rows match, the first one
    // returned is used, as the query sets no order.
    const db::Result r = dmp.Conect.exec(sql, {std::to_string(idt)});
    // A record whose code is null gives the same empty text as no record at all.
    if (r.empty() || r.isNull(0, 0)) return {};
    return r.getText(0, 0);
}

std::string retornareferencia(Tdmp& dmp, Tdm_depara& dm_depara, TJsonClientDataSet& jcds,
                              int id) {
    // Clears the filter left by an earlier call. Otherwise the IsEmpty test for SeVazio would
    // count only the rows matching the former id and could fetch the cities again for nothing.
    jcds.SetFiltered(false);
    const Referencia* ref = nullptr;
    for (const Referencia& r : kReferencias) {
        // Datasets are matched by address, not by name, so jcds must be a member of this very
        // dm_depara. The same dataset of another module object is answered as not found.
        if (&(dm_depara.*r.dataset) == &jcds) ref = &r;
    }
    if (!ref) {
        utils::ExibeMensagem(kMsgJcdsNaoEncontrado, utils::kMensagemInformacao, dmp);
        return {};
    }
    if (ref->abertura == Abertura::Reabre ||
        (ref->abertura == Abertura::SeVazio && jcds.IsEmpty())) {
        // Also needed for SeVazio, where the dataset may be open and merely hold no rows.
        jcds.Close();
        // No function is set here, so the fetch uses the one the dataset holds at the moment,
        // either the constructor's or the last one given to BuscaIDT.
        jcds.Open(false, http::Method::Get);
    }
    // For id 42 in jcdsCidade the filter reads: cid_cd_cidade = '42'.
    jcds.SetFilter(std::string(ref->chave) + " = '" + std::to_string(id) + "'");
    // The filter stays on after the return, hiding the other rows from whoever reads the dataset
    // next. The next call here or to BuscaIDT switches it off.
    jcds.SetFiltered(true);
    // Covers both an id that is absent and a NaoAbre dataset that was never filled.
    if (jcds.IsEmpty()) return {};
    // Field values are those of the current record, so the cursor is placed before the field is
    // read.
    jcds.First();
    const dataset::Field& campo = jcds.FieldByName(ref->resultado);
    switch (ref->forma) {
        case Forma::SemPrimeiro:
            return utf8::characterSubstr(campo.AsString(), kInicioReferenciaFornecedor,
                                         kTamanhoReferenciaFornecedor);
        case Forma::Inteiro:
            // Drops leading zeros: "00012" becomes "12".
            return std::to_string(campo.AsInteger());
        case Forma::Texto:
            break;
    }
    return campo.AsString();
}

bool BuscaIDT(Tdmp& dmp, const sync::Steps& steps, std::string_view funcao,
              TJsonClientDataSet& jcds, TTabela tabela, bool forcaRemocao) {
    // retornareferencia leaves its filter on. With it still active the comparison would see at
    // most the rows of one id.
    jcds.SetFiltered(false);
    // Closed before the function changes, so that rows fetched under the former function are not
    // taken for the new one's.
    jcds.Close();
    // The dataset keeps this function after the walk, so a later reopening in retornareferencia
    // uses it as well.
    jcds.Funcao = std::string(funcao);
    dmp.logRetorno("COMPARANDO " + std::string(funcao));
    // The steps and the removal flag are passed on untouched. The comparison and whatever follows
    // from it happen in this call.
    ComparaMD5(dmp, steps, tabela, jcds, forcaRemocao);
    // Carries no information about the outcome: a failed walk shows itself by an exception, not by
    // this value.
    return false;
}

}  // namespace talvery::service::TwsTalvery
