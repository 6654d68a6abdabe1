// The cloud's routines the stand-in serves by default. Add a routine as one line in the list.
#include "standin/routines.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "json/json.hpp"

namespace talvery::standin {

namespace {

Handler accessTokenExchange() {
    auto issued = std::make_shared<std::atomic<int>>(0);
    return [issued](const ReceivedRequest&) {
        const int n = ++*issued;
        return Reply::json("{\"access_token\":\"" + std::string(kTokenPrefix) + std::to_string(n) +
                           "\",\"expires_in\":" + std::to_string(kTokenExpiresInSeconds) + "}");
    };
}

// A registration: each call gets the next cloud identifier, in the one member of the record
// the cloud stored.
Handler registro(std::string membro) {
    auto emitidos = std::make_shared<std::atomic<int>>(0);
    return [emitidos, membro = std::move(membro)](const ReceivedRequest&) {
        return Reply::json(R"({"RET":0,"OBJ":{")" + membro + "\":" + std::to_string(++*emitidos) +
                           "}}");
    };
}

// The sales packet: every sale of the array is accepted, each under the next cloud identifier,
// with the reference and the cancelled flag it was sent with.
Handler vendasAceitas() {
    auto emitidos = std::make_shared<std::atomic<int>>(0);
    return [emitidos](const ReceivedRequest& r) {
        const json::Value vendas = json::parse(r.body);
        json::Value lista = json::Value::array();
        for (const json::Value& venda : vendas.items()) {
            json::Value aceita = json::Value::object();
            const json::Value* referencia = venda.find("VEN_DS_REFERENCIA");
            const json::Value* cancelada = venda.find("VEN_FL_CANCELADA");
            aceita.add("VEN_DS_REFERENCIA",
                       json::Value::string(referencia ? referencia->text() : std::string()));
            aceita.add("VEN_CD_VENDA", json::Value::number(std::int64_t{++*emitidos}));
            aceita.add("VEN_FL_CANCELADA",
                       json::Value::string(cancelada ? cancelada->text() : std::string("N")));
            lista.push(std::move(aceita));
        }
        json::Value resposta = json::Value::object();
        resposta.add("RET", json::Value::number(std::int64_t{0}));
        resposta.add("OBJ", std::move(lista));
        return Reply::json(json::write(resposta));
    };
}

// A routine answered by default.
struct Padrao {
    std::string_view rotina;
    std::string_view funcao;
};

constexpr std::string_view kListaVazia = R"({"RET":0,"OBJ":[]})";
constexpr std::string_view kAceite = R"({"RET":0})";

// Lists the cycle asks for, answered empty: the master-data walk's de-para lists, and the
// lists the steps of a plain cycle fetch (a new database asks every cycle). One line each.
constexpr Padrao kListasVazias[] = {
    {"TALVERY_PDV", "COMANDA_CONSULTAR"},
    {"CLIENTE_LISTA_NEGRA", "CONSULTAR"},
    {"TALVERY_PDV", "NOTA_EMPENHO_CONSULTAR"},
    {"TALVERY_PDV", "NOTA_EMPENHO_CLIENTE_CONSULTAR"},
    {"TALVERY_PDV", "NOTA_EMPENHO_PRODUTO_CONSULTAR"},
    {"TALVERY_PDV", "COMPLEMENTOS_CONSULTAR"},
    {"TALVERY_PDV", "OBSERVACOES_PREPARO_CONSULTAR"},
    {"TALVERY_PDV", "CUPOM_DESCONTO_CONSULTAR"},
    {"TALVERY_PDV", "ADMINISTRADORA_CONSULTAR"},
    {"TALVERY_PDV", "PLANO_CONTA_GERENCIAL_CONSULTAR"},
    {"TALVERY_PDV", "CENTRO_CUSTO_CONSULTAR"},
    {"TALVERY_PDV", "ESTOQUE_CONSULTAR"},
    {"TALVERY_PDV", "PRODUTO_GRUPO_CONSULTAR"},
    {"TALVERY_PDV", "PRODUTO_CONSULTAR"},
    {"TALVERY_PDV", "PDV_CONSULTAR"},
    {"TALVERY_PDV", "FUNCIONARIO_CONSULTAR"},
    {"TALVERY_PDV", "PRAZO_CONSULTAR"},
    {"TALVERY_PDV", "TANQUE_CONSULTAR"},
    {"TALVERY_PDV", "BICO_CONSULTAR"},
    {"TALVERY_PDV", "TABELA_PRECO_CONSULTAR"},
    {"TALVERY_PDV", "POS_CONSULTAR"},
    {"TALVERY_PDV", "CONSULTAR_PRODUTO_LOCALIZACAO"},
    {"TALVERY_PDV", "CONSULTAR_PRODUTO_LOCALIZACAO_ITEM"},
    {"TALVERY_PDV", "CFOP_CONSULTAR"},
    {"TALVERY_PDV", "IMPRESSORA_DISPARO_CONSULTAR"},
    {"TALVERY_PDV", "CONSULTAR_PROMOCAO"},
    {"TALVERY_PDV", "CONSULTAR_FIDELIDADE_UNIDADE"},
    {"TALVERY_PDV", "FORNECEDOR_CONSULTAR"},
    {"TALVERY_PDV", "CONTROLE_ESTACIONAMENTO_CONSULTAR"},
    {"TALVERY_PDV", "CARTAO_PRECO_CONSULTAR"},  // an empty list keeps the card prices
    {"PREMIACAO_ACUMULADA", "CONSULTA_PREMIACAO_ITEM_UNIDADE_NEGOCIO"},
    {"CLIENTE_PREMIACAO_ACUMULADA", "CONSULTA_CLIENTE_PREMIACAO_ACUMULADA_UNIDADE_NEGOCIO"},
    {"PREMIACAO_ACUMULADA", "CONSULTA_PREMIACAO_UNIDADE_NEGOCIO"},
    {"IMPOSTO_NCM", "CONSULTAR_POR_UF"},
    {"PRODUTO", "COMBOBOX_ANP"},
    {"TALVERY_PDV", "CONSULTAR_TRIBUT_ICMS_INF_COMP"},
    {"CFOP", "CONSULTAR_ITEM"},
    {"ABASTECIMENTO_PENDENTE", "CONSULTAR"},
    {"DESCONTINUIDADE_ENCERRANTE", "CONSULTAR"},
    {"CLIENTE", "CONSULTAR_PDV"},  // one customer's record: none unless a test scripts it
    {"TALVERY_PDV", "CARTAO_IDENTIFID_COMBOBOX"},
    {"TALVERY_PDV", "ALTERA_PRECO_CONSULTAR"},  // no scheduled price change
    {"MEDIDOR_TANQUE", "CONSULTAR"},
    {"CONCENTRADOR", "CONSULTAR"},
    {"CHEQUE_PAGAR", "CHEQUE_TROCO"},  // no change cheques: the unused local ones go
    // One record of the employee, role and single-record downloads: none unless a test scripts
    // it.
    {"TALVERY_PDV", "CONSULTAR_ITEM_PDV"},
    {"FUNCIONARIO_CARGO", "CONSULTAR_ITEM"},
    {"TALVERY_PDV", "CENTRO_CUSTO_CONSULTAR_ITEM"},
    {"PLANO_CONTA_GERENCIAL", "CONSULTAR_ITEM"},
    {"COMANDA", "CONSULTAR_PDV"},
    {"COMPLEMENTOS", "CONSULTAR_ITEM"},
    {"OBSERVACOES_PREPARO", "CONSULTAR_ITEM"},
    {"ZIM_FORA", "CONSULTAR_SALDO"},
    {"NFCE", "CONSULTA_PROXIMA_REFERENCIA_SERIES"},
    {"SAT_EQUIPAMENTO", "CONSULTAR"},
    {"TALVERY_PDV", "CONSULTAR_CAIXA_ABERTO"},
    {"CIDADE", "COMBOBOX"},
    {"BANCO", "CONSULTAR"},
    {"CONTA", "CONSULTAR_CONTA_PDV"},
    {"PLANO_CONTA_TRANSACAO", "CONSULTAR"},
    {"VALE", "CONSULTAR_GERADO"},  // the unused customer vouchers of the network
    {"PRODUTO_TABELA", "CONSULTAR_VINTORA_V2"},
};

// The next references of a site the cloud has numbered nothing for: the empty tables' sequences
// then hand out 1 next. One line each, with the tag the reply carries.
struct Referencia {
    std::string_view rotina;
    std::string_view funcao;
    std::string_view tag;
};
constexpr Referencia kReferenciasZero[] = {
    {"VENDA", "CONSULTA_PROXIMA_REFERENCIA", "PEDIDO"},
    {"ABASTECIMENTO", "CONSULTA_PROXIMA_REFERENCIA", "CONTROLE"},
    {"FUNCIONARIO_CREDITO", "CONSULTA_PROXIMA_REFERENCIA", "CODIGO"},
    {"VALE", "CONSULTA_PROXIMA_SEQUENCIA", "CODIGO"},
    {"CAIXA_RETIRADA", "CONSULTA_PROXIMA_REFERENCIA", "CODIGO"},
    {"TALVERY_PDV", "CAIXA_TANQUE_MEDIDA_PROXIMA_REFERENCIA", "CODIGO"},
};

// Version questions answered without a version: a new site keeps its empty NCM and ANP tables.
constexpr Padrao kSemVersao[] = {
    {"IMPOSTO_NCM", "CONSULTAR_VERSAO"},
    {"VERSAO", "CONSULTAR_VERSAO_ANP"},
};

// Resources the cycle reads a list from with GET, answered empty.
constexpr std::string_view kRecursosVazios[] = {
    "CBS_IBS/PDV",
    "PARAMETROS_SEFAZ/{uf}",
    "TRIBUTO_CFOP/PDV/{unidadeNegocio}",
    "PRAZO_FIDELIDADE",
};

// Resources the cycle reads in the column-and-row form, answered with their columns and no
// rows: the employee's download reads both parts and fails on a reply without them.
struct Colunas {
    std::string_view recurso;
    std::string_view colunas;
};
constexpr Colunas kRecursosSemLinhas[] = {
    {"FUNCIONARIO_CARGO/GRUPOS_VINCULADOS",
     R"("FCG_CD_FUNCIONARIO_CARGO_GRUPO","FCG_CD_PRODUTO_GRUPO")"},
    {"FUNCIONARIO_VINCULO_PDV/VINCULO_PDV",
     R"("FPV_CD_FUNCIONARIO_PDV","FPV_CD_FUNCIONARIO","FPV_CD_PDV")"},
};

// Packets the cloud takes without a word: the error report, and the uploads the steps of a
// plain cycle send. One line each.
constexpr Padrao kAceites[] = {
    {"TALVERY_PDV", "ERRO_PDV_INCLUIR"},
    {"TALVERY_PDV", "RESET_REGISTROS_ALTERADOS"},
    {"TALVERY_PDV", "INCLUIR_ABASTECIMENTO_PENDENTE"},
    {"TALVERY_PDV", "EXCLUIR_ABASTECIMENTO_PENDENTE"},
    {"TALVERY_PDV", "INCLUIR_DESCONTINUIDADE_ENCERRANTE"},
    {"TALVERY_PDV", "INCLUIR_NFCE"},
    {"TALVERY_PDV", "INCLUIR_SAT"},
    {"TALVERY_PDV", "ALTERAR_SAT_EQUIPAMENTO"},
    {"TALVERY_PDV", "ALTERAR_PDV_COM_SAT_EQUIPAMENTO"},
    {"TALVERY_PDV", "CONSULTA_STATUS_NOTA_SAIDA"},
    {"TALVERY_PDV", "ATUALIZA_SENHA_FUNCIONARIO"},
    {"TALVERY_PDV", "INCLUIR_CAIXA_TANQUE_MEDIDA"},
    {"TALVERY_PDV", "INCLUIR_AFERICAO"},
    {"TALVERY_PDV", "INCLUIR_BOMBA_SUBSTITUICAO"},
    {"TALVERY_PDV", "ALTERAR_BICO"},
    {"BICO", "ATUALIZAR_MULTIPLICADOR_BICO"},
    {"TALVERY_PDV", "ALTERAR_CONCENTRADOR"},
    {"TALVERY_PDV", "ALTERAR_MEDIDOR_TANQUE"},
    {"TALVERY_PDV", "INCLUIR_NOTIFICACAO_FALHA_INTEGRACAO_BOMBA"},
    {"TALVERY_PDV", "INCLUIR_CAIXA_RETIRADA"},
    {"TALVERY_PDV", "INCLUIR_CAIXA_MOVIMENTO"},
    {"TALVERY_PDV", "EXCLUIR_CAIXA_RETIRADA"},
    {"TALVERY_PDV", "CAIXA_ATUALIZAR_NOTAS_PENDENTES"},
    {"NOTA", "INCLUIR_PDV"},
    {"TALVERY_PDV", "INCLUIR_VALE_FUNCIONARIO"},
    {"TALVERY_PDV", "INCLUIR_VALE"},
    {"TALVERY_PDV", "ATUALIZA_ALTERA_PRECO"},
    {"TALVERY_PDV", "ATUALIZA_CARTOES_DA_VENDA"},
    {"TALVERY_PDV", "INCLUIR_ASSINATURA_FINANCEIRO"},
    {"TALVERY_PDV", "ALTERAR_PDV_CONFIGURACAO"},
    {"TALVERY_PDV", "INCLUIR_OPERACOES"},
    {"TALVERY_PDV", "INCLUIR_ALTERAR_SCANNTECH"},
};

// REST uploads the cloud takes with an empty object.
constexpr std::string_view kRecursosAceitos[] = {
    "TALVERY_PDV/PRE_PAGO",
    "TALVERY_PDV/AVALIACAO",
};

}  // namespace

void installCloudRoutines(CloudStandin& standin) {
    standin.route("POST", "access_token", accessTokenExchange());
    // The site login: claims and refresh token, access token with the server's clock, the
    // business unit's record, then the calls that follow it.
    standin.routine("TALVERY_PDV", "TOKEN",
                    Reply::json(R"({"RET":0,"OBJ":{"Tok_cd_unidade_negocio":1,"Tok_cd_usuario":7,)"
                                R"("Tok_cd_rede":3,"Tok_cd_perfil":2,"Tok_cd_servidor_perfil":5,)"
                                R"("Tok_cd_banco_dados":9,"Tok_bl_envia_nfce_contingencia":false,)"
                                R"("Tok_ds_contato_suporte":"suporte@standin",)"
                                R"("tok_ds_senha_dia":"standin-senha-dia",)"
                                R"("TOK_BL_BANCO_INDIVIDUAL":false,)"
                                R"("TOK_TX_REFRESH_TOKEN":"standin-refresh-token"}})"));
    standin.route("POST", "USUARIO/ACCESS_TOKEN",
                  Reply::json(R"({"access_token":"standin-site-token","expires_in":3600})")
                      .withHeader("Date", "Tue, 10 Mar 2026 13:45:30 GMT"));
    standin.route("GET", "UNIDADE_NEGOCIO/PDV",
                  Reply::json(R"({"unn_cd_unidade_negocio":1,"unn_ds_cnpj":"12345678000195",)"
                              R"("unn_ds_representante_nome":"",)"
                              R"("unn_ds_representante_telefone":""})"));
    standin.routine("TALVERY_PDV", "ATUALIZAR_DADOS_REPRESENTANTE",
                    Reply::json(R"({"RET":0,"OBJ":{}})"));
    standin.routine("TALVERY_PDV", "USUARIO_LOCAL", Reply::json(R"({"RET":0,"OBJ":[]})"));
    standin.routine("TALVERY_PDV", "SET_NOME_MAQUINA", Reply::json(R"({"RET":0,"OBJ":{}})"));
    standin.routine("TALVERY_PDV", "STATUS_TRUST", Reply::json(R"({"RET":0,"OBJ":{}})"));
    // A driver taken in, with no vehicle or link of the cloud's to store.
    standin.routine("TALVERY_PDV", "ATUALIZA_CPF_MOTORISTA",
                    Reply::json(R"({"RET":0,"VEICULO":[],"VEICULO_MOTORISTA":[]})"));
    for (const Padrao& p : kListasVazias) {
        standin.routine(std::string(p.rotina), std::string(p.funcao),
                        Reply::json(std::string(kListaVazia)));
    }
    for (const Referencia& r : kReferenciasZero) {
        standin.routine(std::string(r.rotina), std::string(r.funcao),
                        Reply::json(R"({"RET":0,")" + std::string(r.tag) + R"(":0})"));
    }
    for (const Padrao& p : kAceites) {
        standin.routine(std::string(p.rotina), std::string(p.funcao),
                        Reply::json(std::string(kAceite)));
    }
    // The site's fiscal issuers and SAT devices, registered.
    standin.routine("ECF", "INCLUIR", registro("ECF_CD_ECF"));
    standin.routine("TALVERY_PDV", "INCLUIR_SAT_EQUIPAMENTO", registro("sae_cd_sat_equipamento"));
    // The site's own price changes, each given the cloud's identifier of the change.
    standin.routine("ALTERA_PRECO", "INCLUIR", registro("alp_cd_altera_preco"));
    standin.routine("TALVERY_PDV", "INCLUIR_PDV_CONFIGURACAO", registro("pdc_cd_pdv_configuracao"));
    // The device inventory: each registration gets the next identifier, in a bare object.
    auto dispositivos = std::make_shared<std::atomic<int>>(0);
    standin.route("POST", "TALVERY_PDV/REGISTRO_SISTEMA_DISPOSITIVO",
                  [dispositivos](const ReceivedRequest&) {
                      return Reply::json(R"({"SID_CD_SISTEMA_DISPOSITIVO":)" +
                                         std::to_string(++*dispositivos) + "}");
                  });
    // The public-IP echo page: the stand-in answers on the loopback, so that is what it sees.
    standin.route("GET", std::string(kRecursoEcoIp), Reply::text("127.0.0.1"));
    for (const Padrao& p : kSemVersao) {
        standin.routine(std::string(p.rotina), std::string(p.funcao),
                        Reply::json(std::string(kAceite)));
    }
    for (const std::string_view recurso : kRecursosVazios) {
        standin.route("GET", std::string(recurso), Reply::json(std::string(kListaVazia)));
    }
    for (const Colunas& c : kRecursosSemLinhas) {
        standin.route("GET", std::string(c.recurso),
                      Reply::json(R"({"CAM":[)" + std::string(c.colunas) + R"(],"DAD":[]})"));
    }
    for (const std::string_view recurso : kRecursosAceitos) {
        standin.route("POST", std::string(recurso), Reply::json("{}"));
    }
    standin.routine("TALVERY_PDV", "VENDA_INCLUIR_NOVO", vendasAceitas());
    // A bank the stand-in's data set does not hold: no identifier.
    standin.routine("BANCO", "CONSULTAR", Reply::json(R"({"RET":0,"OBJ":{}})"));
    // The fueling order a sale names: the stand-in's data set holds none, so every order is
    // unknown, as the cloud answers for an order it never issued. Tests script the others.
    standin.route("GET", "ORDEM_ABASTECIMENTO/{id}/PDV",
                  Reply::json(R"({"RET":1,"MEN":"Ordem de abastecimento não localizada"})", 404));
    standin.route("POST", "CLIENTE/CONSULTAR/PDV",
                  Reply::json(R"({"ITENS":[],"ITENS_EXCLUIDOS":[]})"));
    // The newest build published: the self-update check of every cycle asks for it.
    standin.routine("VERSAO", "CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"VER_DS_VERSAO_VINTORA":")" +
                                std::string(kVersaoPublicada) + R"("}]})"));
    // The versions of the site's programs: this service at the build published above.
    standin.routine("TALVERY_PDV", "BUSCA_VERSAO_SISTEMA",
                    Reply::json(R"({"RET":0,"OBJ":[{"REFERENCIA":")" +
                                std::string(kReferenciaPublicada) + R"(","VERSAO":")" +
                                std::string(kVersaoPublicada) +
                                R"(","LINK":"","OBRIGATORIA":false,"siv_ds_hash":""}]})"));
}

}  // namespace talvery::standin
