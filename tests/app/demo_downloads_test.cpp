// The download side of the demo's data set through the running program: after the first cycle
// every walked table holds the cloud's identifiers with the cloud's digests on both sites, the
// record the cloud removed is gone, the new site's empty tables are filled and its sequences
// set; from the second cycle on neither the walk nor the filled tables ask the cloud again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/demo_data_set.hpp"
#include "json/json.hpp"
#include "service/integration/md5.hpp"
#include "service/update/self_update.hpp"

namespace talvery::app::test {
namespace {

using service::TwsTalvery::TTabela;

// A reply file of the data set, as served: a file that answers by a request member gives its
// default reply.
json::Value resposta(std::string_view metodo, std::string_view rota) {
    const json::Value arquivo = json::parse(
        sync::test::lerArquivo(pastaStandin() / metodo / (std::string(rota) + ".json")));
    if (const json::Value* padrao = arquivo.find("default")) return *padrao;
    return arquivo;
}

// Identifier -> digest.
using Digests = std::map<std::int64_t, std::string>;

Digests digestsDaNuvem(const json::Value& lista, std::string_view chave, std::string_view md5) {
    Digests d;
    for (const json::Value& linha : lista.items()) {
        d[linha.find(chave)->asInt64().value_or(0)] = linha.find(md5)->text();
    }
    return d;
}

// One walked table: its list in the data set and the members that hold key and digest.
struct Lista {
    TTabela tabela;
    const char* rota;
    const char* chave;
    const char* md5;
};

const Lista kListas[] = {
    {TTabela::CMD, "TALVERY_PDV/COMANDA_CONSULTAR", "CMD_CD_COMANDA", "CMD_DS_MD5"},
    {TTabela::COM, "TALVERY_PDV/COMPLEMENTOS_CONSULTAR", "CPM_CD_COMPLEMENTO", "CPM_DS_MD5"},
    {TTabela::OBS, "TALVERY_PDV/OBSERVACOES_PREPARO_CONSULTAR", "OBP_CD_OBSERVACAO", "OBP_DS_MD5"},
    {TTabela::CUD, "TALVERY_PDV/CUPOM_DESCONTO_CONSULTAR", "CUD_CD_CUPOM_DESCONTO", "CUD_DS_MD5"},
    {TTabela::ADM, "TALVERY_PDV/ADMINISTRADORA_CONSULTAR", "adm_cd_administradora", "adm_ds_md5"},
    {TTabela::PLG, "TALVERY_PDV/PLANO_CONTA_GERENCIAL_CONSULTAR", "plg_cd_plano_conta",
     "plg_ds_md5"},
    {TTabela::CCU, "TALVERY_PDV/CENTRO_CUSTO_CONSULTAR", "ccu_cd_centro_custo", "ccu_ds_md5"},
    {TTabela::EST, "TALVERY_PDV/ESTOQUE_CONSULTAR", "est_cd_estoque", "est_ds_md5"},
    {TTabela::GRU, "TALVERY_PDV/PRODUTO_GRUPO_CONSULTAR", "pgr_cd_produto_grupo", "pgr_ds_md5"},
    {TTabela::PRO, "TALVERY_PDV/PRODUTO_CONSULTAR", "pro_cd_produto", "pro_ds_md5"},
    {TTabela::PDV, "TALVERY_PDV/PDV_CONSULTAR", "pdv_cd_pdv", "pdv_ds_md5"},
    {TTabela::FUN, "TALVERY_PDV/FUNCIONARIO_CONSULTAR", "fun_cd_funcionario", "fun_ds_md5"},
    {TTabela::PRA, "TALVERY_PDV/PRAZO_CONSULTAR", "pra_cd_prazo", "pra_ds_md5"},
    {TTabela::TAN, "TALVERY_PDV/TANQUE_CONSULTAR", "tan_cd_tanque", "tan_ds_md5"},
    {TTabela::BIC, "TALVERY_PDV/BICO_CONSULTAR", "bic_cd_bico", "bic_ds_md5"},
    {TTabela::PAI, "PREMIACAO_ACUMULADA/CONSULTA_PREMIACAO_ITEM_UNIDADE_NEGOCIO",
     "pai_cd_premiacao_acumul_item", "pai_ds_md5"},
    {TTabela::CPA,
     "CLIENTE_PREMIACAO_ACUMULADA/CONSULTA_CLIENTE_PREMIACAO_ACUMULADA_UNIDADE_NEGOCIO",
     "cpa_cd_cliente_premiacao_acum", "cpa_ds_md5"},
    {TTabela::PAC, "PREMIACAO_ACUMULADA/CONSULTA_PREMIACAO_UNIDADE_NEGOCIO",
     "pac_cd_premiacao_acumulada", "pac_ds_md5"},
    {TTabela::PRE, "TALVERY_PDV/TABELA_PRECO_CONSULTAR", "PRT_CD_PRODUTO_TABELA", "PRT_DS_MD5"},
    {TTabela::POSS, "TALVERY_PDV/POS_CONSULTAR", "POS_CD_POS", "POS_DS_MD5"},
    {TTabela::PLO, "TALVERY_PDV/CONSULTAR_PRODUTO_LOCALIZACAO", "plo_cd_localizacao", "plo_ds_md5"},
    {TTabela::PLI, "TALVERY_PDV/CONSULTAR_PRODUTO_LOCALIZACAO_ITEM", "pli_cd_localizacao_item",
     "pli_ds_md5"},
    {TTabela::CFO, "TALVERY_PDV/CFOP_CONSULTAR", "CFO_CD_CFOP", "CFO_DS_MD5"},
    {TTabela::IMD, "TALVERY_PDV/IMPRESSORA_DISPARO_CONSULTAR", "IMD_CD_IMPRESSORA_DISPARO",
     "OBP_DS_MD5"},
    {TTabela::PRM, "TALVERY_PDV/CONSULTAR_PROMOCAO", "prm_cd_promocao", "prm_ds_md5"},
    {TTabela::FDF, "TALVERY_PDV/CONSULTAR_FIDELIDADE_UNIDADE", "fdf_cd_fidelidade_filial",
     "fdf_ds_md5"},
    {TTabela::FRN, "TALVERY_PDV/FORNECEDOR_CONSULTAR", "for_cd_fornecedor", "for_ds_md5"},
    {TTabela::CRE, "TALVERY_PDV/CONTROLE_ESTACIONAMENTO_CONSULTAR",
     "cre_cd_controle_estacionamento", "cre_ds_md5"},
};

// A request of one kind: its method and path, and for a route shared with a list the member
// only the record's request carries.
struct Rota {
    const char* metodo;
    const char* caminho;
    const char* membro = nullptr;
};

bool eDaRota(const demo::Chamada& c, const Rota& rota) {
    if (c.metodo != rota.metodo || c.caminho != rota.caminho) return false;
    return rota.membro == nullptr || c.corpo.find(rota.membro) != std::string::npos;
}

// The per-record downloads of the walk, one route per walked table with a step.
const Rota kPorRegistro[] = {
    {"POST", "COMANDA/CONSULTAR_PDV"},
    {"POST", "COMPLEMENTOS/CONSULTAR_ITEM"},
    {"POST", "OBSERVACOES_PREPARO/CONSULTAR_ITEM"},
    {"POST", "CUPOM_DESCONTO/CONSULTAR_ITEM_CODIGO"},
    {"POST", "ADMINISTRADORA/CONSULTAR_ITEM"},
    {"POST", "PLANO_CONTA_GERENCIAL/CONSULTAR_ITEM"},
    {"POST", "TALVERY_PDV/CENTRO_CUSTO_CONSULTAR_ITEM"},
    {"GET", "ESTOQUE/1/PDV"},
    {"POST", "PRODUTO_GRUPO/CONSULTAR_PDV"},
    {"POST", "PRODUTO/CONSULTAR_PDV"},
    {"POST", "PDV/CONSULTAR_ITEM"},
    {"POST", "TALVERY_PDV/CONSULTAR_ITEM_PDV"},
    {"POST", "PRAZO/CONSULTAR_ITEM"},
    {"GET", "TANQUE/1/PDV"},
    {"POST", "TALVERY_PDV/BICO_CONSULTAR_ITEM"},
    {"POST", "CLIENTE/CONSULTAR_PDV"},
    {"POST", "PREMIACAO_ACUMULADA/CONSULTA_PREMIACAO_ACUMULADA_ITEM"},
    {"POST", "CLIENTE_PREMIACAO_ACUMULADA/CONSULTAR_ITEM"},
    {"POST", "PREMIACAO_ACUMULADA/CONSULTAR_ITEM"},
    {"POST", "PRODUTO_TABELA/CONSULTAR_VINTORA_V2"},
    {"POST", "POS/CONSULTAR_ITEM"},
    {"POST", "TALVERY_PDV/CONSULTAR_PRODUTO_LOCALIZACAO", "PLO_CD_LOCALIZACAO"},
    {"POST", "TALVERY_PDV/CONSULTAR_PRODUTO_LOCALIZACAO_ITEM", "PLI_CD_LOCALIZACAO_ITEM"},
    {"POST", "CFOP/CONSULTAR_ITEM"},
    {"POST", "IMPRESSORA_DISPARO/CONSULTAR_ITEM"},
    {"GET", "PROMOCAO/8"},
    {"POST", "TALVERY_PDV/CONSULTAR_FIDELIDADE"},
    {"POST", "FORNECEDOR/CONSULTAR"},
    {"POST", "CONTROLE_ESTACIONAMENTO/CONSULTAR"},
};

// What a record's download brings beside the record, with the request it takes when the reply
// asks for one; the values are the data set's. Each holds on both sites.
struct Efeito {
    const char* sql;
    const char* esperado;
    Rota rota;
};
const Efeito kEfeitos[] = {
    // The terminal's mirror screen: its images, products and idle images.
    {"select string_agg(tei_cd_ordem || ':' || arq_ds_chave, ',' order by tei_cd_ordem) from "
     "tela_espelho_imagem where pdv_ds_referencia = '001'",
     "1:5f0c2a8e-3b1d-4c6a-9e2f-7a1b3c5d7e90,2:8d4e6f1a-2c3b-4d5e-8f9a-0b1c2d3e4f50",
     {"POST", "PDV/CONSULTAR_ITEM"}},
    {"select string_agg(tep_cd_ordem || ':' || tep_cd_produto, ',') from tela_espelho_produto "
     "where pdv_ds_referencia = '001'",
     "1:102",
     {"POST", "PDV/CONSULTAR_ITEM"}},
    {"select string_agg(ted_cd_ordem || ':' || arq_ds_chave, ',') from tela_espelho_descanso "
     "where pdv_ds_referencia = '001'",
     "1:c1d2e3f4-a5b6-4c7d-8e9f-a0b1c2d3e4f5",
     {"POST", "PDV/CONSULTAR_ITEM"}},
    // The product's picture key, asked for because the product names an image.
    {"select string_agg(pdi_ds_chave_imagem, ',') from produto_imagem where pdi_cd_produto = 102",
     "3e7a9c1b-5d2f-4a8e-b6c4-1f0e9d8c7b6a",
     {"GET", "TALVERY_PDV/IMAGEM_PRODUTO/102"}},
    // A product with a progressive commission table and no commission of its own takes the
    // table's lowest band.
    {"select percom from produtos where idt = 101",
     "1.5000",
     {"POST", "TABELA_PROGRESSIVA_COMISSAO/CONSULTAR_ITENS"}},
    // The employee's fingerprint, under the employee's record type.
    {"select string_agg(bio_cd_dedo || ':' || left(bio_ds_digital, 8), ',') from biometria "
     "where bio_cd_tipo = 2 and bio_cd_registro = 1",
     "1:Rk1SACAy",
     {"POST", "TALVERY_PDV/CONSULTAR_ITEM_PDV"}},
};

// The new site's tables that are filled only while empty, each with the request that fills it.
struct Preenchida {
    const char* tabela;
    Rota rota;
};
const Preenchida kPreenchidas[] = {
    {"cidades", {"POST", "CIDADE/COMBOBOX"}},
    {"sat_equipamento", {"POST", "SAT_EQUIPAMENTO/CONSULTAR"}},
    {"fechacaixa", {"POST", "TALVERY_PDV/CONSULTAR_CAIXA_ABERTO"}},
    {"medidor_tanque", {"POST", "MEDIDOR_TANQUE/CONSULTAR"}},
    {"concentrador", {"POST", "CONCENTRADOR/CONSULTAR"}},
    {"banco", {"POST", "BANCO/CONSULTAR"}},
    {"ibpt", {"POST", "IMPOSTO_NCM/CONSULTAR_POR_UF"}},
    {"anp", {"POST", "PRODUTO/COMBOBOX_ANP"}},
};

// The new site's sequences, each set from the next reference its reply names.
struct Sequencia {
    const char* nome;
    const char* rota;
    const char* membro;
};
const Sequencia kSequencias[] = {
    {"pedido_codi_seq", "VENDA/CONSULTA_PROXIMA_REFERENCIA", "PEDIDO"},
    {"abastecimentos_controle_seq", "ABASTECIMENTO/CONSULTA_PROXIMA_REFERENCIA", "CONTROLE"},
    {"vale_funcionario_seq", "FUNCIONARIO_CREDITO/CONSULTA_PROXIMA_REFERENCIA", "CODIGO"},
    {"vale_cliente", "VALE/CONSULTA_PROXIMA_SEQUENCIA", "CODIGO"},
    {"sangria_caixa_controle_seq", "CAIXA_RETIRADA/CONSULTA_PROXIMA_REFERENCIA", "CODIGO"},
    {"caixa_tanque_medida_ctm_cd_caixa_tanque_medida_seq",
     "TALVERY_PDV/CAIXA_TANQUE_MEDIDA_PROXIMA_REFERENCIA", "CODIGO"},
};

constexpr int kCiclos = 3;

class DemoDownloads : public DemoDataSetTest {
  protected:
    void rodar() {
        for (int n = 1; n <= kCiclos; ++n) {
            ASSERT_EQ(ciclo(), EXIT_SUCCESS) << "cycle " << n << "\n" << logText();
            ASSERT_FALSE(fim.has_value()) << "cycle " << n << "\n" << logText();
        }
    }

    Digests digestsLocais(std::string_view nome, TTabela tabela) {
        Digests d;
        const db::Result r = site(nome).exec(service::TwsTalvery::getQryMd5(tabela));
        for (int i = 0; i < r.rows(); ++i) d[r.getInt32(i, 0)] = r.getText(i, 1);
        return d;
    }

    // How many requests of `rota` the site's run sent in each cycle (1 to kCiclos). With no
    // process end, the runs come cycle by cycle in the connection list's order.
    std::vector<int> porCiclo(std::string_view nome, const Rota& rota) {
        std::vector<int> contagem(kCiclos + 1, 0);
        const auto posicao = std::find(sites().begin(), sites().end(), nome) - sites().begin();
        const auto runs = demo::runsDoRegistro(registro());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (static_cast<std::ptrdiff_t>(i % sites().size()) != posicao) continue;
            const std::size_t ciclo = i / sites().size() + 1;
            for (const demo::Chamada& c : runs[i]) {
                if (ciclo <= kCiclos && eDaRota(c, rota)) ++contagem[ciclo];
            }
        }
        return contagem;
    }
};

TEST_F(DemoDownloads, EveryWalkedTableEndsWithTheCloudsDigestsAndTheWalkThenRestsOnBothSites) {
    // The running site holds a product the cloud no longer lists, with its stock rows.
    ASSERT_EQ(valor(kSiteOperando, "select count(*) from produtos where idt = 190"), "1");
    rodar();

    for (const Lista& l : kListas) {
        const Digests nuvem = digestsDaNuvem(*resposta("POST", l.rota).find("OBJ"), l.chave, l.md5);
        ASSERT_FALSE(nuvem.empty()) << l.rota;
        for (const std::string& nome : sites()) {
            EXPECT_EQ(digestsLocais(nome, l.tabela), nuvem)
                << nome << " " << service::TwsTalvery::NomeTabela(l.tabela);
        }
    }
    // The customers come incrementally: the listed ones carry the cloud's digest.
    const Digests clientes = digestsDaNuvem(
        *resposta("POST", "CLIENTE/CONSULTAR/PDV").find("ITENS"), "cli_cd_cliente", "cli_ds_md5");
    for (const std::string& nome : sites()) {
        const Digests locais = digestsLocais(nome, TTabela::CLI);
        for (const auto& [id, md5] : clientes) {
            EXPECT_EQ(locais.count(id) ? locais.at(id) : "<none>", md5) << nome << " " << id;
        }
    }
    // The cloud's six-character reference, whole or from its second character, by each site's
    // code width.
    EXPECT_EQ(valor(kSiteOperando, "select cli_cod_a from clientes where idt = 10"), "000010");
    EXPECT_EQ(valor(kSiteNovo, "select cli_cod_a from clientes where idt = 10"), "00010");
    // A customer on a management account the sites do not hold is stored without it, and one
    // with a long attendant notice keeps it whole.
    for (const std::string& nome : sites()) {
        EXPECT_EQ(valor(nome,
                        "select cli_nome_a || ':' || coalesce(cli_cd_plano_conta_gerencial"
                        "::text, 'nulo') from clientes where idt = 11"),
                  "Frete Serra:nulo")
            << nome;
        EXPECT_EQ(valor(nome, "select length(avisofrentista) from clientes where idt = 12"), "241")
            << nome;
    }
    EXPECT_EQ(sync::test::ocorrencias(logText(),
                                      "deixada de fora: clientes.cli_cd_plano_conta_gerencial = 42."
                                      " Tabela: clientes chave: 11"),
              2u);
    EXPECT_EQ(valor(kSiteOperando, "select count(*) from saldo_estoque where sle_cd_produto = 190"),
              "0");

    for (const Rota& rota : kPorRegistro) {
        for (const std::string& nome : sites()) {
            const std::vector<int> n = porCiclo(nome, rota);
            EXPECT_GT(n[1], 0) << rota.caminho << " " << nome;
            for (int c = 2; c <= kCiclos; ++c) {
                EXPECT_EQ(n[c], 0) << rota.caminho << " " << nome << " cycle " << c;
            }
        }
    }
    for (const Efeito& e : kEfeitos) {
        for (const std::string& nome : sites()) {
            EXPECT_EQ(valor(nome, e.sql), e.esperado) << nome << " " << e.sql;
            const std::vector<int> n = porCiclo(nome, e.rota);
            EXPECT_GT(n[1], 0) << e.rota.caminho << " " << nome;
            for (int c = 2; c <= kCiclos; ++c) {
                EXPECT_EQ(n[c], 0) << e.rota.caminho << " " << nome << " cycle " << c;
            }
        }
    }
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u);
    // The versions the cloud publishes announce no newer build: the installed one stays.
    EXPECT_EQ(sync::test::lerArquivo(service::executavelInstalado(service::Paths(raiz.path()))),
              "the installed build");
}

TEST_F(DemoDownloads, TheNewSitesEmptyTablesAreFilledOnceAndItsSequencesSet) {
    for (const Preenchida& p : kPreenchidas) {
        ASSERT_EQ(valor(kSiteNovo, std::string("select count(*) from ") + p.tabela), "0")
            << p.tabela;
    }
    rodar();

    for (const Preenchida& p : kPreenchidas) {
        EXPECT_NE(valor(kSiteNovo, std::string("select count(*) from ") + p.tabela), "0")
            << p.tabela;
        const std::vector<int> n = porCiclo(kSiteNovo, p.rota);
        EXPECT_EQ(n[1], 1) << p.tabela;
        for (int c = 2; c <= kCiclos; ++c) EXPECT_EQ(n[c], 0) << p.tabela << " cycle " << c;
    }
    // The pump closings of the open till come from local rows once its pumps are there.
    EXPECT_NE(valor(kSiteNovo, "select count(*) from fechabomba"), "0");

    for (const Sequencia& s : kSequencias) {
        const std::string ultimo = resposta("POST", s.rota).find(s.membro)->text();
        EXPECT_EQ(
            valor(kSiteNovo, std::string("select last_value || ':' || is_called from ") + s.nome),
            ultimo + ":true")
            << s.nome;
    }
    const std::string serie = resposta("POST", "NFCE/CONSULTA_PROXIMA_REFERENCIA_SERIES")
                                  .find("OBJ")
                                  ->at(0)
                                  .find("numero")
                                  ->text();
    EXPECT_EQ(valor(kSiteNovo, "select last_value from nfce_nfc_cd_nfce_seq"),
              std::to_string(std::stoll(serie) + 1));
}

}  // namespace
}  // namespace talvery::app::test
