// The site login in its fixed order. The login packet and the role list travel unlogged; the
// logged business-unit reply has its credential members masked.
#include "service/integration/login.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "service/integration/token.hpp"
#include "core/error.hpp"
#include "core/text.hpp"
#include "framework/persistence/entity.hpp"
#include "service/empresa/empresa_dao.hpp"
#include "service/integration/envio_pacote.hpp"
#include "service/utils/machine_identity.hpp"
#include "service/utils/utils.hpp"

namespace talvery::service::TwsTalvery {

namespace {

// Carries one site login from the local EMPRESA record to a completed session. The token packet
// fills the cloud client's claims and refresh token, the access-token call adds the bearer and the
// server's clock, and the business-unit reply is then merged into the record in memory. Nothing is
// written to the database until the CNPJ read locally matches the one the cloud returned. After
// that the company row is saved, and the role, machine-name and partner steps run on the merged
// record and on the raw reply text. Each call depends on what the previous one left in the client,
// so the order is fixed.
constexpr std::string_view kRotinaPdv = "TALVERY_PDV";
constexpr std::string_view kSim = "S";
constexpr std::string_view kOrigemAuditoriaLocal = "L";
constexpr int kStatusSucessoMin = 200;
constexpr int kStatusSucessoMax = 299;
constexpr std::string_view kSufixoCampoNulo = " = null, ";
constexpr std::string_view kTabelaEmpresa = "empresa";

// Both ends count: 200 and 299 pass, 199 and 300 do not.
bool sucesso(int status) { return status >= kStatusSucessoMin && status <= kStatusSucessoMax; }

// Since this never returns, refreshToken can end on it without a return value.
[[noreturn]] void valorAusente(std::string_view membro) {
    throw Error("Value '" + std::string(membro) + "' not found");
}

const json::Value& membro(const json::Value& objeto, std::string_view nome) {
    // A value that is not an object is treated like a missing member, so both end in the same
    // error. The reference returned points into `objeto` and lasts only as long as it does.
    const json::Value* v = objeto.isObject() ? objeto.find(nome) : nullptr;
    if (v == nullptr) valorAusente(nome);
    return *v;
}

// The refresh token sits in the login reply's record, or beside it.
std::string refreshToken(const std::string& retorno) {
    // The top level is looked at first, then OBJ, which may be an array (its first entry is used)
    // or the record itself. {"OBJ":[{"TOK_TX_REFRESH_TOKEN":"x"}]} gives "x". An empty array is no
    // object, so it falls through to the error at the end.
    const json::Value reply = json::parse(retorno);
    if (reply.isObject()) {
        if (const json::Value* v = reply.find(kMembroRefreshToken)) return v->text();
        if (const json::Value* obj = reply.find("OBJ")) {
            const json::Value* registro = obj->isArray() && !obj->empty() ? &obj->at(0) : obj;
            if (registro->isObject()) {
                if (const json::Value* v = registro->find(kMembroRefreshToken)) return v->text();
            }
        }
    }
    valorAusente(kMembroRefreshToken);
}

// The business-unit reply is the record itself or a packet holding it.
void carregarEmpresa(TEmpresa& vEmpresa, const std::string& retornoEmpresa) {
    // The parse serves to choose the branch: a reply that already has the packet shape is loaded
    // from its original text, and a bare record is wrapped first. `reply` is moved from in the
    // second branch alone, where the text is no longer needed.
    json::Value reply = json::parse(retornoEmpresa);
    if (reply.isObject() && (reply.has("OBJ") || reply.has("CAM"))) {
        vEmpresa.loadJSONString(retornoEmpresa);
    } else {
        vEmpresa.loadJSONString(persistence::wrapAsObjPacket(std::move(reply)));
    }
}

std::string dataHoraEvento(TDateTime quando) {
    // Date and time are formatted apart and joined by a literal "T", as in 2026-03-10T13:45:30,
    // with no zone suffix.
    return formatDateTime("yyyy-mm-dd", quando.days()) + "T" +
           formatDateTime("hh:nn:ss", quando.days());
}

}  // namespace

TDateTime DataHoraInternet(std::string_view texto) {
    static constexpr std::array<std::string_view, 12> kMeses = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Three characters plus the terminator, matching the %3s widths below; widening one without
    // the other would overrun the buffer or cut the name.
    char semana[4] = {};
    char mes[4] = {};
    int dia = 0, ano = 0, hora = 0, minuto = 0, segundo = 0;
    // sscanf needs a terminated string, which a string_view does not guarantee.
    const std::string t(texto);
    // All seven items must be read. The trailing zone name is not looked at, and the weekday is
    // read but not checked against the date.
    if (std::sscanf(t.c_str(), "%3s, %d %3s %d %d:%d:%d", semana, &dia, mes, &ano, &hora, &minuto,
                    &segundo) != 7) {
        return TDateTime();
    }
    // Month names match in this exact letter case. "Mar" is found at index 2 and becomes month 3;
    // an unknown name ends the loop and gives the zero date.
    for (std::size_t m = 0; m < kMeses.size(); ++m) {
        if (kMeses[m] != mes) continue;
        const auto d = tryEncodeDate(ano, static_cast<int>(m) + 1, dia);
        const auto h = tryEncodeTime(hora, minuto, segundo, 0);
        if (!d || !h) return TDateTime();
        // The date is a count of whole days and the time a fraction of one, so their sum is the
        // moment. Impossible parts, such as day 31 in February, have already given zero above.
        return TDateTime(*d + *h);
    }
    return TDateTime();
}

roles::PortaIntegracao PortaRoles(Tdmp& dmp) {
    roles::PortaIntegracao porta;
    // The three callbacks hold `dmp` by reference, so the returned value must not be used after
    // `dmp` is gone.
    porta.EnviaPacote = [&dmp](const std::string& rotina, const std::string& funcao,
                               const json::Value& dados, bool vlog) {
        // EnviaPacote takes a value it may change and, with the release flag set, leaves null. The
        // copy keeps the caller's constant value intact.
        json::Value pacote = dados;
        return EnviaPacote(dmp, rotina, funcao, pacote, true, vlog);
    };
    porta.logRetorno = [&dmp](const std::string& mensagem) { dmp.logRetorno(mensagem); };
    porta.logErroRetorno = [&dmp](const std::string& mensagem) { dmp.logErroRetorno(mensagem); };
    return porta;
}

bool BuscaToken(Tdmp& dmp, TDateTime& DataServidor, const PassosLogin& passos) {
    // A cloud address the client refuses (http outside the local endpoint) would carry no call:
    // the database is skipped, as for a failed login, and the client has logged why, once.
    if (!dmp.JsonConnection1.EnderecoAceito()) return false;
    std::unique_ptr<TEmpresa> vEmpresa = TEmpresaDao::Read(0);
    if (vEmpresa->unn_cd_unidade_negocio == 0 || vEmpresa->unn_ds_cnpj.empty()) {
        // This is a notice only and the login goes on. A missing CNPJ stops it later, at the
        // comparison with the cloud's, when the cloud sends one.
        dmp.logRetorno(kMsgPreencherCnpjIdt);
    }

    // Taken before carregarEmpresa loads the reply over the same record. The CNPJ comparison and
    // the representative's rules below need the values as the site had them.
    const std::string cnpjLocal = vEmpresa->unn_ds_cnpj;
    const std::string nomeRepresentante = vEmpresa->rep_ds_nome;
    const std::string telefoneRepresentante = vEmpresa->rep_ds_telefone;
    const std::string integradoLocal = vEmpresa->rep_fl_integrado;
    const bool representanteIntegrado = integradoLocal == kSim;

    json::Value login = json::Value::object();
    login.add("UNN_CD_UNIDADE_NEGOCIO",
              json::Value::number(std::int64_t{vEmpresa->unn_cd_unidade_negocio}));
    login.add("UNN_DS_CNPJ", json::Value::string(std::string(text::trim(cnpjLocal))));
    login.add("VERSAO", json::Value::string(std::string(kVersaoExe)));
    // Sent with logging off because the reply carries the session's tokens; `login` is null from
    // here on.
    const std::string retornoToken = EnviaPacote(dmp, kRotinaPdv, kFuncaoToken, login, true, false);

    auto tok = std::make_unique<TToken>(retornoToken);
    // A reference to the client's own token, so what is set here applies to the client directly
    // and not to a copy.
    cloud::TJsonToken& token = dmp.JsonConnection1.Token;
    token.usuario = tok->Tok_cd_usuario;
    token.unidade_negocio = tok->Tok_cd_unidade_negocio;
    token.rede = tok->Tok_cd_rede;
    token.perfil = tok->Tok_cd_perfil;
    token.servidor_perfil = tok->Tok_cd_servidor_perfil;
    token.db = tok->Tok_cd_banco_dados;
    token.depuracao = true;
    token.origemAuditoria = std::string(kOrigemAuditoriaLocal);
    // Raises when the reply has no refresh token, so the access-token request below is not sent
    // without one.
    token.refresh_token = refreshToken(retornoToken);

    dmp.logRetorno("Perfil Servidor:" + std::to_string(token.servidor_perfil));

    TDateTime DataRequisicao;
    {
        json::Value jAcess_Token = json::Value::object();
        jAcess_Token.add("TOK_DS_REFRESH_TOKEN", json::Value::string(token.refresh_token));
        jAcess_Token.add("TOK_CD_UNIDADE_NEGOCIO",
                         json::Value::number(std::int64_t{vEmpresa->unn_cd_unidade_negocio}));
        // Written once into a local that outlives the call: EnviarPacote runs both callbacks
        // before it returns, so capturing it by reference holds.
        const std::string corpo = json::write(jAcess_Token);
        EnviarPacote(
            dmp,
            [&](http::Request& req) {
                req.method = http::Method::Post;
                req.resource = std::string(kRecursoAccessToken);
                req.setBody(corpo, "application/json");
            },
            [&](const http::Response& resp) {
                // Read before the status check, so a refused request still yields the server's
                // clock.
                DataRequisicao = DataHoraInternet(resp.header("Date"));
                // On a refusal the access token is left as it was and the login carries on to the
                // next request.
                if (!sucesso(resp.status)) return;
                const json::Value reply = json::parse(resp.content);
                const std::string access = membro(reply, "access_token").text();
                const auto expira = membro(reply, "expires_in").asInt64();
                // The member may exist without holding an integer; that is reported in the same
                // way as a missing one.
                if (!expira) valorAusente("expires_in");
                token.access_token.SetAccessToken(access);
                // The lifetime in seconds is counted from the client's own clock when one is set,
                // otherwise from the system's, and not from the server's date.
                const auto agora = dmp.JsonConnection1.clock ? dmp.JsonConnection1.clock()
                                                             : std::chrono::system_clock::now();
                token.access_token.SetExpiresIn(static_cast<int>(*expira), agora);
            });
    }
    // Assigned only after the call has returned: an error raised in it, or the early return for a
    // refused address, leaves the caller's value alone.
    DataServidor = DataRequisicao;

    std::string retornoEmpresa;
    EnviarPacote(
        dmp,
        [&](http::Request& req) {
            req.method = http::Method::Get;
            req.resource = std::string(kRecursoUnidadeNegocio);
            // The unit comes from the token reply, while the certificate version and the
            // last-change moment come from the local record, which is not merged yet.
            req.addParam(http::ParamKind::QueryOrForm, "filial",
                         std::to_string(token.unidade_negocio));
            req.addParam(http::ParamKind::QueryOrForm, "versaoCertificado",
                         std::to_string(vEmpresa->cer_cd_versao));
            req.addParam(http::ParamKind::QueryOrForm, "ultimaAlteracaoUnidade",
                         dataHoraEvento(vEmpresa->unn_ts_evento));
        },
        [&](const http::Response& resp) {
            // Any other status leaves the text empty; the steps below all read this same string.
            if (sucesso(resp.status)) retornoEmpresa = resp.content;
        });

    dmp.logRetorno("Retorno Empresa: " + retornoEmpresa);  // masked by the log
    carregarEmpresa(*vEmpresa, retornoEmpresa);

    // Both sides go through the same mask removal, so a difference in formatting alone does not
    // fail the login.
    const std::string cnpjLimpoLocal = utils::RemoveCaracteresMascara(cnpjLocal);
    if (cnpjLimpoLocal != utils::RemoveCaracteresMascara(vEmpresa->unn_ds_cnpj)) {
        if (cnpjLimpoLocal.empty()) {
            dmp.logErroRetorno(kMsgPreencherCnpj);
        } else {
            dmp.logErroRetorno("##### CNPJ da tabela Empresa (" + cnpjLocal + ")" +
                               " difere do CNPJ da unidade de negócio (" + vEmpresa->unn_ds_cnpj +
                               ")" + " IDT: " + std::to_string(vEmpresa->unn_cd_unidade_negocio) +
                               " #####");
        }
        // Leaves before the first write. The record in memory already holds the cloud's values,
        // but it is dropped with this frame.
        return false;
    }

    // These are set after the merge so that the reply cannot overwrite them; the token reply has
    // the last word on the unit's code and its flags.
    vEmpresa->unn_fl_usa_conexao_web = std::string(kSim);
    vEmpresa->unn_cd_unidade_negocio = tok->Tok_cd_unidade_negocio;
    vEmpresa->unn_bl_ctg = tok->Tok_bl_envia_nfce_contingencia;
    vEmpresa->rep_ds_contato_suporte = tok->Tok_ds_contato_suporte;
    vEmpresa->unn_bl_integra_por_pdv = tok->TOK_BL_BANCO_INDIVIDUAL;

    // Three cases follow. Already integrated: the cloud's representative replaces the local one,
    // field by field where it is not empty. Not integrated with a local name or phone: the local
    // data is kept and uploaded. Not integrated with neither: there is nothing to send, so the
    // flag is set at once.
    const bool enviaRepresentante =
        !representanteIntegrado && (!nomeRepresentante.empty() || !telefoneRepresentante.empty());
    if (representanteIntegrado) {
        if (!vEmpresa->unn_ds_representante_nome.empty()) {
            vEmpresa->rep_ds_nome = vEmpresa->unn_ds_representante_nome;
        }
        if (!vEmpresa->unn_ds_representante_telefone.empty()) {
            vEmpresa->rep_ds_telefone = vEmpresa->unn_ds_representante_telefone;
        }
    } else if (enviaRepresentante) {
        vEmpresa->rep_ds_nome = nomeRepresentante;
        vEmpresa->rep_ds_telefone = telefoneRepresentante;
        // Marked integrated only once the cloud took the data, so a refused upload is
        // repeated at the next login: the record keeps the flag as the site left it, and the
        // upload after the record's write marks it.
        vEmpresa->rep_fl_integrado = integradoLocal;
    } else {
        vEmpresa->rep_fl_integrado = std::string(kSim);
    }

    // The record the cloud sent for the company: a value its row refuses leaves the row as it
    // was, and the login goes on.
    const std::string chaveEmpresa = std::to_string(vEmpresa->unn_cd_unidade_negocio);
    // With `rede` the write runs inside the caller's frame and its verdict is not used; without it
    // an error from the write leaves BuscaToken.
    const auto grava = [&](const std::function<void()>& escrita) {
        if (passos.rede) {
            passos.rede(kTabelaEmpresa, chaveEmpresa, escrita);
        } else {
            escrita();
        }
    };
    grava([&] { TEmpresaDao::alterar(*vEmpresa, false); });
    if (enviaRepresentante) {
        dmp.logRetorno("envio dados representante");
        if (passos.EnviaDadosRepresentante) passos.EnviaDadosRepresentante();
        dmp.logRetorno("dados representante atualizados");
    }

    roles::SincronizarUsuariosBanco(dmp.Conect, PortaRoles(dmp), tok->tok_ds_senha_dia);
    // The token reply also holds the day's password; it is released as soon as the last step that
    // reads it is done.
    tok.reset();

    std::string versao;
    getEXEVersion(versao);
    json::Value maquina = json::Value::object();
    maquina.add("MAQUINA", json::Value::string(std::string(text::trim(utils::ObterNomeMaquina()))));
    maquina.add("VERSAO", json::Value::string(versao));
    maquina.add("VERSAO_PDV", json::Value::string(vEmpresa->unn_ds_versao_pdv));
    EnviaPacote(dmp, kRotinaPdv, kFuncaoNomeMaquina, maquina, true, true);

    roles::VerificarPgHbaTrust(dmp.Conect, PortaRoles(dmp));

    if (passos.AtualizaDadosScanntech) passos.AtualizaDadosScanntech(retornoEmpresa);
    // Both values are tested on the merged record, so credentials that arrived in this reply
    // already count.
    if (!vEmpresa->tlo_ds_usuario.empty() && !vEmpresa->tlo_ds_senha.empty() &&
        passos.AtualizarCodigoTickeLog) {
        passos.AtualizarCodigoTickeLog(retornoEmpresa);
    }

    grava([&] { LimparDadosIntegracoes(dmp, *vEmpresa, retornoEmpresa); });
    return true;
}

std::string SqlLimparDadosIntegracoes(const TEmpresa& e, std::string_view psRetornoEmpresa) {
    // Lowered once here; each column name is lowered before the search, which makes the match
    // ignore letter case.
    const std::string reply = text::lowerAscii(psRetornoEmpresa);
    std::string campos;
    const auto AdicionaCampoNulo = [&](std::string_view coluna) {
        // A plain text search, not a member lookup: the name counts as present wherever it occurs
        // in the reply, and the column is then kept.
        if (reply.find(text::lowerAscii(coluna)) != std::string::npos) return false;
        campos += std::string(coluna) + std::string(kSufixoCampoNulo);
        return true;
    };
    const auto texto = [&](std::string_view coluna, const std::string& valor) {
        // A column with no local value needs no clearing, so it is not searched for; the numeric
        // form below treats zero and negatives the same way.
        if (!valor.empty()) AdicionaCampoNulo(coluna);
    };
    const auto numero = [&](std::string_view coluna, int valor) {
        if (valor > 0) AdicionaCampoNulo(coluna);
    };
    texto("cha_ds_email", e.cha_ds_email);
    texto("cha_ds_senha", e.cha_ds_senha);
    texto("gfu_ds_idaplicativo", e.gfu_ds_idaplicativo);
    texto("gfu_ds_identificador", e.gfu_ds_identificador);
    texto("tlo_ds_usuario", e.tlo_ds_usuario);
    texto("tlo_ds_senha", e.tlo_ds_senha);
    texto("unn_ds_token_club_petro", e.unn_ds_token_club_petro);
    texto("unn_ds_premmia", e.unn_ds_premmia);
    numero("scn_cd_id_empresa", e.scn_cd_id_empresa);
    numero("scn_cd_id_filial", e.scn_cd_id_filial);
    texto("itk_ds_token_rti_gotas", e.itk_ds_token_rti_gotas);
    texto("unn_ds_cibus_token", e.unn_ds_cibus_token);
    texto("mpr_ds_url", e.mpr_ds_url);
    texto("mpr_ds_company_id", e.mpr_ds_company_id);
    texto("unn_ds_durvane_token", e.unn_ds_durvane_token);
    numero("unn_cd_codigo_sem_parar", e.unn_cd_codigo_sem_parar);
    texto("brc_ds_zbrm", e.brc_ds_zbrm);
    texto("ipp_js_component", e.ipp_js_component);
    texto("sel_ds_ibm", e.sel_ds_ibm);
    if (campos.empty()) return {};
    // Each entry ends in ", ", so the last two characters go: "cha_ds_email = null, mpr_ds_url =
    // null, " becomes "cha_ds_email = null, mpr_ds_url = null". The empty case has returned above,
    // so the size cannot wrap.
    campos.resize(campos.size() - 2);
    return "update empresa set " + campos;
}

void LimparDadosIntegracoes(Tdmp& dmp, const TEmpresa& vEmpresa,
                            const std::string& psRetornoEmpresa) {
    const std::string sql = SqlLimparDadosIntegracoes(vEmpresa, psRetornoEmpresa);
    if (sql.empty()) return;
    dmp.logRetorno("LimparDadosIntegracoes Empresa: " + sql);
    dmp.Conect.exec(sql);
}

}  // namespace talvery::service::TwsTalvery
