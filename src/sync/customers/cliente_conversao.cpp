// The customer mapping, one line per field, and the rules that combine fields.
#include "sync/customers/cliente_conversao.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/datetime.hpp"
#include "core/error.hpp"
#include "core/text.hpp"
#include "core/utf8.hpp"
#include "json/json.hpp"

namespace talvery::sync {

namespace {

using dataset::Field;
using model::TClienteBean;
using persistence::PropertyValue;

// Picks the branch of valorDe that turns a cloud field into a property value. A new entry needs a
// case there, and its result must have the type of the property it is used for.
enum class Conversao {
    Texto,             // copied as it is
    Primeiros20,       // its first 20 characters
    Primeiros35,       // its first 35 characters
    JuntoPrimeiros35,  // the field, one blank and the second field, then the first 35
    Data,              // the date; 0 when empty
    Inteiro,           // the integer field's value
    InteiroDeTexto,    // the text read as an integer, 0 when it is not one
    Numero,            // the number
    Booleano,          // the Boolean
    BooleanoParaFlag,  // true "S", false "N"
    FlagParaBooleano,  // "S" true, anything else false
    AcimaDeZero,       // values below 1 become 0
    CodigoCliente,     // the customer-code width rule
};

// One line of the mapping. propriedades() looks up each propriedade in the class of TClienteBean,
// so a misspelt name shows up at run time, not when compiling. segundo stays empty except for
// JuntoPrimeiros35, the one conversion that reads it.
struct Campo {
    std::string_view campo;  // as the cloud names it
    std::string_view propriedade;
    Conversao conversao;
    std::string_view segundo = {};  // the second field JuntoPrimeiros35 joins
};

// The order is the conversion's order.
constexpr std::array kCampos{
    Campo{"cun_fl_ativo", "cli_ds_ativo", Conversao::Texto},
    Campo{"cli_ds_referencia", "cli_codigo", Conversao::CodigoCliente},
    Campo{"cli_ds_fantasia", "cli_ds_fantasia", Conversao::Texto},
    Campo{"cli_ds_razao_social", "cli_ds_razao_social", Conversao::Texto},
    Campo{"cli_ds_telefone", "cli_ds_telefone", Conversao::Texto},
    Campo{"cli_ds_fax", "cli_ds_fax", Conversao::Texto},
    Campo{"cli_ds_tipo_logradouro", "cli_ds_logradouro", Conversao::JuntoPrimeiros35,
          "cli_ds_logradouro"},
    Campo{"cli_ds_bairro", "cli_ds_bairro", Conversao::Primeiros20},
    Campo{"cid_ds_cidade", "cli_ds_cidade", Conversao::Primeiros20},
    Campo{"cli_ds_uf", "cli_ds_uf", Conversao::Texto},
    Campo{"cli_ds_cep", "cli_ds_cep", Conversao::Texto},
    Campo{"cli_ds_aviso_frentista", "cli_ds_aviso_frentista", Conversao::Texto},
    Campo{"cli_ds_contato", "cli_ds_contato", Conversao::Primeiros35},
    Campo{"cli_ds_inscricao_estadual", "cli_ds_inscricao_estadual", Conversao::Texto},
    Campo{"cli_dt_contato_aniversario", "cli_dt_nascimento", Conversao::Data},
    Campo{"cli_dt_cadastro", "cli_dt_inclusao", Conversao::Data},
    Campo{"cli_fl_emite_fatura", "cli_ds_emite_nota", Conversao::Texto},
    Campo{"cli_ds_celular", "cli_ds_celular", Conversao::Texto},
    Campo{"cli_ds_email", "cli_ds_email", Conversao::Texto},
    Campo{"cli_fl_emprestimo", "cli_fl_permite_emprestimo", Conversao::Texto},
    Campo{"cli_fl_vei_exige_placa", "cli_fl_exige_placa", Conversao::Texto},
    Campo{"cli_fl_vei_exige_km", "cli_fl_exige_km", Conversao::Texto},
    Campo{"cli_fl_vei_exige_ordem_abast", "cli_fl_exige_ordem", Conversao::Texto},
    Campo{"cli_fl_vei_exige_cartao", "cli_fl_exige_cartao", Conversao::Texto},
    Campo{"cli_fl_vei_exige_senha", "cli_fl_senha_obrigatoria", Conversao::Texto},
    Campo{"cli_fl_vei_qualquer_placa", "permitecarrosforafrota", Conversao::Texto},
    Campo{"cli_fl_participa_premiacao", "cli_fl_participa_premiacao", Conversao::Texto},
    Campo{"cli_cd_acumulado", "cli_cd_acumulado", Conversao::InteiroDeTexto},
    Campo{"cli_fl_usa_credito_icms", "cli_fl_usacreditoicms", Conversao::Texto},
    Campo{"cli_fl_recebe_inf_email", "cli_fl_rec_inf_email", Conversao::Texto},
    Campo{"cli_ds_cnpj_cpf", "cli_ds_cnpj_cpf", Conversao::Texto},
    Campo{"cli_cd_cidade", "cli_cd_cidade", Conversao::Inteiro},
    Campo{"cli_cd_numero", "cli_cd_numero", Conversao::Texto},
    Campo{"cli_ds_complemento", "cli_ds_complemento", Conversao::Texto},
    Campo{"cli_cd_pais", "cli_cd_codigopais", Conversao::InteiroDeTexto},
    Campo{"cli_cd_cliente", "cli_cd_cliente", Conversao::Inteiro},
    Campo{"cun_vl_saldo_pre_pago", "cun_vl_saldo_pre_pago", Conversao::Numero},
    Campo{"cun_vl_limite_reais", "cun_vl_limite_reais", Conversao::Numero},
    Campo{"cun_vl_limite_reais_disponivel", "cun_vl_limite_reais_disponivel", Conversao::Numero},
    Campo{"cli_fl_identificado", "cli_fl_cliente_identificado", Conversao::Texto},
    Campo{"cli_ds_md5", "cli_ds_md5", Conversao::Texto},
    Campo{"cli_fl_destaca_acresc_desconto", "cli_fl_destaca_acresc_desconto", Conversao::Texto},
    Campo{"cli_ds_obs_promissoria", "cli_ds_obs_promissoria", Conversao::Texto},
    Campo{"cli_fl_usa_frota", "cli_fl_usa_frota", Conversao::Texto},
    Campo{"cli_cd_quant_prod_distintos", "cli_cd_quant_prod_distintos", Conversao::Inteiro},
    Campo{"cli_cd_documentos_reinicio", "cli_cd_documentos_reinicio", Conversao::Inteiro},
    Campo{"cli_cd_regra_preco", "cli_cd_regra_preco", Conversao::Inteiro},
    Campo{"cgc_cd_cliente_grupo", "CodGrupoCliente", Conversao::Inteiro},
    Campo{"cli_cd_plano_conta_gerencial", "cli_cd_plano_conta_gerencial", Conversao::AcimaDeZero},
    Campo{"cli_cd_documento_emissao", "cli_cd_documento_emissao", Conversao::InteiroDeTexto},
    Campo{"cli_fl_empenho_obrigatorio", "cli_fl_empenho_obrigatorio", Conversao::Texto},
    Campo{"cli_bl_nfe_preco_custo", "cli_bl_nfe_preco_custo", Conversao::Booleano},
    Campo{"cli_bl_vende_abaixo_custo", "cli_bl_vende_abaixo_custo", Conversao::Booleano},
    Campo{"cli_bl_exige_ordem", "cli_bl_exige_ordem", Conversao::Booleano},
    Campo{"cli_bl_vei_exige_qrcode", "cli_bl_vei_exige_qrcode", Conversao::Booleano},
    Campo{"cli_bl_limite_filial", "cli_bl_limite_filial", Conversao::Booleano},
    Campo{"cli_bl_emite_nfce_identif", "cli_bl_emite_nfce_identif", Conversao::Booleano},
    Campo{"cli_bl_carta_frete_fin_venda", "cli_bl_carta_frete_fin_venda", Conversao::Booleano},
    Campo{"cli_bl_descontar_irrf_nfe_saida", "cli_bl_descontar_irrf_nfe_saida",
          Conversao::Booleano},
    Campo{"cli_bl_emite_nfe_op_externa", "cli_bl_emite_nfe_op_externa", Conversao::Booleano},
    Campo{"cli_bl_exibir_saldo_pre_pago", "cli_bl_exibir_saldo_pre_pago", Conversao::Booleano},
    Campo{"cli_bl_vei_exige_foto", "cli_bl_vei_exige_foto", Conversao::Booleano},
    Campo{"cli_bl_vei_exige_assdigital", "cli_bl_vei_exige_assdigital",
          Conversao::BooleanoParaFlag},
    Campo{"cli_bl_nota_simples_fatu_auto", "cli_fl_nota_simples_fatu_auto",
          Conversao::BooleanoParaFlag},
    Campo{"cli_bl_segunda_via_promissoria", "cli_fl_segunda_via_promissoria",
          Conversao::BooleanoParaFlag},
    Campo{"cli_bl_exige_centro_custo", "cli_fl_exige_centro_custo", Conversao::BooleanoParaFlag},
    Campo{"cli_bl_agrupar_itens_nfe", "cli_fl_agrupar_itens_nfe", Conversao::BooleanoParaFlag},
    Campo{"cli_bl_venda_como_despesa", "cli_fl_venda_como_despesa", Conversao::BooleanoParaFlag},
    Campo{"cli_bl_pontuar_motoristas", "cli_fl_pontuar_motoristas", Conversao::BooleanoParaFlag},
    Campo{"cli_fl_mot_exige_motorista", "cli_bl_mot_exige_motorista", Conversao::FlagParaBooleano},
};

// Both limits count characters, not bytes, because primeiros cuts through the UTF-8 helper.
constexpr std::size_t kCorteCurto = 20;
constexpr std::size_t kCorteLongo = 35;
// Flags are compared with this exact text, so a lower-case "s", a blank or an empty field all
// count as not set.
constexpr std::string_view kSim = "S";
constexpr std::string_view kNao = "N";
constexpr std::string_view kPessoaFisica = "F";
constexpr std::string_view kFisica = "FÍSICA";
constexpr std::string_view kJuridica = "JURÍDICA";
constexpr char kVirgula = ',';

// These two name members of the JSON reply itself, not fields of the customer dataset, and so they
// have no line in kCampos.
constexpr std::string_view kMembroSaldo = "SALDO_PREMIACAO";
constexpr std::string_view kMembroPontuacao = "PCL_VL_PONTUACAO";

// Cutting by character keeps an accented letter from being split in the middle of its bytes. The
// result is an owned string because callers pass temporaries, such as the joined street text, that
// are gone once the statement ends.
std::string primeiros(std::string_view texto, std::size_t caracteres) {
    return std::string(utf8::leftCharacters(texto, caracteres));
}

std::string flag(bool valor) { return std::string(valor ? kSim : kNao); }

// Reads one mapping line from the current record of jcds. The branch taken also fixes the type
// held in the PropertyValue: text, date, integer, number or Boolean. largura matters to
// CodigoCliente alone.
PropertyValue valorDe(const cloud::TJsonClientDataSet& jcds, const Campo& c, std::int32_t largura) {
    const Field& f = jcds.FieldByName(c.campo);
    switch (c.conversao) {
        case Conversao::Texto:
            return f.AsString();
        case Conversao::Primeiros20:
            return primeiros(f.AsString(), kCorteCurto);
        case Conversao::Primeiros35:
            return primeiros(f.AsString(), kCorteLongo);
        case Conversao::JuntoPrimeiros35:
            // The blank counts towards the 35 characters: with "AVENIDA" (7) in front, 27 remain
            // for the street name. It is added even when the first field is empty.
            return primeiros(f.AsString() + " " + jcds.FieldByName(c.segundo).AsString(),
                             kCorteLongo);
        case Conversao::Data:
            return TDateTime(f.IsNull() ? 0 : f.AsDateTime());
        case Conversao::Inteiro:
            return f.AsInteger();
        case Conversao::InteiroDeTexto:
            // Blanks around the digits are dropped first, so " 1058 " gives 1058. An empty text
            // gives 0, and the row then cannot tell it from a received "0".
            return text::tryParseInt32(text::trim(f.AsString())).value_or(0);
        case Conversao::Numero:
            return f.AsFloat();
        case Conversao::Booleano:
            return f.AsBoolean();
        case Conversao::BooleanoParaFlag:
            return flag(f.AsBoolean());
        case Conversao::FlagParaBooleano:
            return f.AsString() == kSim;
        case Conversao::AcimaDeZero: {
            const std::int32_t v = f.AsInteger();
            // Negative codes end up as 0 as well: -1 and 0 both give 0, while 1 and 7 pass
            // unchanged.
            return v < 1 ? 0 : v;
        }
        case Conversao::CodigoCliente:
            return model::CodigoClienteDaReferencia(f.AsString(), largura);
    }
    // Reached only by a Conversao value without a case above. The switch has no default label, so
    // a compiler that checks switches over enums can point out the missing case.
    throw Error("conversão de campo do cliente desconhecida");
}

// The properties of the mapping's lines, found once; a line naming none is a fault of this
// file, reported on the first download.
const std::vector<const persistence::Property*>& propriedades() {
    // Built on the first call and then shared. If the lambda throws, the static stays
    // uninitialised, so the next call runs the search again and reports the same fault instead of
    // returning a partial list.
    static const std::vector<const persistence::Property*> lista = [] {
        std::vector<const persistence::Property*> v;
        for (const Campo& c : kCampos) {
            const auto* p = TClienteBean::staticClass().findProperty(c.propriedade);
            if (p == nullptr)
                throw Error("TClienteBean sem a propriedade " + std::string(c.propriedade));
            // Pushed in the order of kCampos, one entry per line, since ConverteCliente pairs the
            // two lists by index.
            v.push_back(p);
        }
        return v;
    }();
    return lista;
}

// Rewrites the suspension part of the row. Both day counters go to 0 whether or not the customer
// is suspended. The date needs the local value as it was read, so this relies on no mapping line
// filling cli_dt_suspensao.
void aplicaSuspensao(const cloud::TJsonClientDataSet& jcds, TClienteBean& cliente) {
    cliente.cli_cd_dia_suspen = 0;
    cliente.cli_cd_dias_bloqautomatico = 0;
    if (jcds.FieldByName("cli_fl_suspenso").AsString() != kSim) {
        // Date and reason are cleared together, so nothing of an ended suspension remains in the
        // row.
        cliente.cli_dt_suspensao = TDate();
        cliente.cli_ds_movito_suspensao.clear();
        return;
    }
    // The reason is taken from the cloud on every download, even when the date below is kept.
    cliente.cli_ds_movito_suspensao = jcds.FieldByName("cli_ds_motivo_suspenso").AsString();
    // The date the site recorded the suspension on is kept; the cloud's is not used.
    if (cliente.cli_dt_suspensao.days() > 0) return;
    // The optional is dereferenced unchecked, which holds because the three constants form a real
    // calendar date. Any change to them must keep that true.
    cliente.cli_dt_suspensao = TDate(*tryEncodeDate(kAnoSuspensao, kMesSuspensao, kDiaSuspensao));
}

// A limit counts only while its flag is "S". With the flag set, a limit of 500 with 120 available
// is stored as 500 and 120; with "N" both become 0, whatever amounts the cloud still sends.
void aplicaLimites(const cloud::TJsonClientDataSet& jcds, TClienteBean& cliente) {
    const bool reais = jcds.FieldByName("cli_fl_limite_reais").AsString() == kSim;
    cliente.cli_vl_limite = reais ? jcds.FieldByName("cli_vl_limite_reais").AsFloat() : 0;
    cliente.cli_vl_limite_disponivel =
        reais ? jcds.FieldByName("cli_vl_limite_reais_disponivel").AsFloat() : 0;
    // The litre limit has its own flag, so a customer may have either limit, both or neither.
    const bool litros = jcds.FieldByName("cli_fl_limite_litros").AsString() == kSim;
    cliente.cli_vl_limite_litro = litros ? jcds.FieldByName("cli_vl_limite_litros").AsFloat() : 0;
    cliente.cli_vl_limite_disponivel_litro =
        litros ? jcds.FieldByName("cli_vl_limite_litros_disponivel").AsFloat() : 0;
}

// Anything but "F", an empty field included, makes the customer a legal person. The document
// number comes from the bean, not from jcds, so the mapping must already have filled
// cli_ds_cnpj_cpf.
void aplicaPessoa(const cloud::TJsonClientDataSet& jcds, TClienteBean& cliente) {
    const bool fisica = jcds.FieldByName("cli_fl_pessoa").AsString() == kPessoaFisica;
    cliente.cli_ds_pessoa_a = std::string(fisica ? kFisica : kJuridica);
    // One of the two fields receives the number and the other is emptied, so a customer whose kind
    // changes does not keep the old document beside the new one.
    cliente.cli_ds_cpf = fisica ? cliente.cli_ds_cnpj_cpf : std::string();
    cliente.cli_ds_cnpj = fisica ? std::string() : cliente.cli_ds_cnpj_cpf;
}

}  // namespace

// Fills the bean in place. An exception part-way leaves it partly converted, so a caller that
// catches one must not save that bean.
void ConverteCliente(const cloud::TJsonClientDataSet& jcds, TClienteBean& cliente,
                     std::int32_t largura) {
    // Fetched before the loop so that a mapping line with an unknown property throws while the
    // bean is still untouched.
    const auto& props = propriedades();
    for (std::size_t i = 0; i < kCampos.size(); ++i) {
        props[i]->set(cliente, valorDe(jcds, kCampos[i], largura));
    }
    // The combining rules run after the loop because aplicaPessoa reads a property the loop has
    // just set.
    aplicaSuspensao(jcds, cliente);
    aplicaLimites(jcds, cliente);
    aplicaPessoa(jcds, cliente);
}

// Lists only the main field of each line. The second field of a joined line and the fields read by
// the combining rules, such as cli_fl_suspenso or cli_fl_pessoa, are not in it. The views point at
// string literals and stay valid for the whole run.
std::vector<std::pair<std::string_view, std::string_view>> CamposDoCliente() {
    std::vector<std::pair<std::string_view, std::string_view>> v;
    for (const Campo& c : kCampos) v.emplace_back(c.campo, c.propriedade);
    return v;
}

// Steps down one level at a time, and each pointer stays null once a level is absent or is not an
// object, so a single test covers every way the value can be missing.
double PontuacaoAcumulada(const json::Value& pacote) {
    const json::Value* saldo = pacote.isObject() ? pacote.find(kMembroSaldo) : nullptr;
    const json::Value* pontos =
        saldo && saldo->isObject() ? saldo->find(kMembroPontuacao) : nullptr;
    // Missing points are an error rather than 0, so an incomplete reply cannot pass for a customer
    // without points.
    if (pontos == nullptr) {
        throw Error("Retorno do cliente sem " + std::string(kMembroSaldo) + "." +
                    std::string(kMembroPontuacao));
    }
    // A number or text that cannot be converted does not return here; it falls through to the
    // final error, as do a JSON null, a Boolean, an object or a list.
    if (pontos->isNumber()) {
        if (auto v = pontos->asDouble()) return *v;
    } else if (pontos->isString()) {
        // The comma is passed explicitly, so "12,5" reads as 12.5.
        if (auto v = text::tryParseDecimal(pontos->raw(), kVirgula)) return *v;
    }
    // Quotes the value received, so the message shows what the reply held as well as where.
    throw Error("'" + pontos->text() + "' não é uma pontuação válida (" +
                std::string(kMembroSaldo) + "." + std::string(kMembroPontuacao) + ")");
}

}  // namespace talvery::sync
