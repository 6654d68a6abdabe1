// The cloud's routines the stand-in serves by default. Add a routine as one line in the list.
#include "standin/routines.hpp"

#include <atomic>
#include <memory>
#include <string>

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
    // The master-data walk: every de-para list empty, no customer changed, the early-stop report.
    for (const char* funcao : {"COMANDA_CONSULTAR",
                               "COMPLEMENTOS_CONSULTAR",
                               "OBSERVACOES_PREPARO_CONSULTAR",
                               "CUPOM_DESCONTO_CONSULTAR",
                               "ADMINISTRADORA_CONSULTAR",
                               "PLANO_CONTA_GERENCIAL_CONSULTAR",
                               "CENTRO_CUSTO_CONSULTAR",
                               "ESTOQUE_CONSULTAR",
                               "PRODUTO_GRUPO_CONSULTAR",
                               "PRODUTO_CONSULTAR",
                               "PDV_CONSULTAR",
                               "FUNCIONARIO_CONSULTAR",
                               "PRAZO_CONSULTAR",
                               "TANQUE_CONSULTAR",
                               "BICO_CONSULTAR",
                               "TABELA_PRECO_CONSULTAR",
                               "POS_CONSULTAR",
                               "CONSULTAR_PRODUTO_LOCALIZACAO",
                               "CONSULTAR_PRODUTO_LOCALIZACAO_ITEM",
                               "CFOP_CONSULTAR",
                               "IMPRESSORA_DISPARO_CONSULTAR",
                               "CONSULTAR_PROMOCAO",
                               "CONSULTAR_FIDELIDADE_UNIDADE",
                               "FORNECEDOR_CONSULTAR",
                               "CONTROLE_ESTACIONAMENTO_CONSULTAR"}) {
        standin.routine("TALVERY_PDV", funcao, Reply::json(R"({"RET":0,"OBJ":[]})"));
    }
    standin.routine("PREMIACAO_ACUMULADA", "CONSULTA_PREMIACAO_ITEM_UNIDADE_NEGOCIO",
                    Reply::json(R"({"RET":0,"OBJ":[]})"));
    standin.routine("CLIENTE_PREMIACAO_ACUMULADA",
                    "CONSULTA_CLIENTE_PREMIACAO_ACUMULADA_UNIDADE_NEGOCIO",
                    Reply::json(R"({"RET":0,"OBJ":[]})"));
    standin.routine("PREMIACAO_ACUMULADA", "CONSULTA_PREMIACAO_UNIDADE_NEGOCIO",
                    Reply::json(R"({"RET":0,"OBJ":[]})"));
    standin.route("POST", "CLIENTE/CONSULTAR/PDV",
                  Reply::json(R"({"ITENS":[],"ITENS_EXCLUIDOS":[]})"));
    // One customer's record with its child lists: none unless a test scripts it.
    standin.routine("CLIENTE", "CONSULTAR_PDV", Reply::json(R"({"RET":0,"OBJ":[]})"));
    standin.routine("TALVERY_PDV", "RESET_REGISTROS_ALTERADOS", Reply::json(R"({"RET":0})"));
    // The newest build published: the self-update check of every cycle asks for it.
    standin.routine("VERSAO", "CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"VER_DS_VERSAO_VINTORA":")" +
                                std::string(kVersaoPublicada) + R"("}]})"));
}

}  // namespace talvery::standin
