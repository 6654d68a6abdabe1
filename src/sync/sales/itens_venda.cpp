// The items of a sale document: cloud identifiers looked up by local code, discount and
// surcharge recomputed, tax values dropped when incomplete, and the item's sub-rows attached.
#include "sync/sales/itens_venda.hpp"

#include <array>
#include <string>
#include <utility>

#include "model/fuel/abastecimento_dao.hpp"
#include "model/fuel/bico.hpp"
#include "model/fuel/tanque_dao.hpp"
#include "model/sales/venda_item_dao.hpp"
#include "model/sales/venda_item_observacao_dao.hpp"
#include "model/sales/venda_item_restaurante_dao.hpp"
#include "model/sales/venda_item_variavel_dao.hpp"
#include "model/sales/venda_item_voucher_dao.hpp"
#include "sync/sales/cadastros_envio.hpp"
#include "sync/sales/leituras_venda.hpp"
#include "sync/sales/linhas_json.hpp"

namespace talvery::sync {

namespace {

// The keys of the stored ICMS, PIS and COFINS values: sent only when all eight are filled,
// since a null column would travel as 0.
constexpr std::array<std::string_view, 8> kChavesImpostos{
    "VEI_VL_BASE_CALC_ICMS", "VEI_VL_ICMS",  "VEI_VL_BASE_CALC_PIS",
    "VEI_VL_PR_PIS",         "VEI_VL_PIS",   "VEI_VL_BASE_CALC_COFINS",
    "VEI_VL_PR_COFINS",      "VEI_VL_COFINS"};

constexpr std::string_view kChaveCodigoExterno = "VIV_DS_CODIGO_EXTERNO";

// Adds `chave` as the text of `linhas` (objects) and logs it, when there are rows.
void addTextoDoArray(service::Tdmp& dmp, json::Value& item, std::string_view chave,
                     json::Value linhas) {
    // An item without rows gets no key at all, rather than a key holding an empty array.
    if (linhas.empty()) return;
    std::string texto = json::write(linhas);
    dmp.logRetorno(std::string(chave) + ":" + texto);
    item.add(std::string(chave), json::Value::string(std::move(texto)));
}

}  // namespace

// Sets the net discount and surcharge first, then the gross pair. With a special price, a stored
// gross value of 20, a positive fiscal subtotal, and an item value and final subtotal of 18, the
// difference is -2: the discount becomes 2 and the surcharge 0, and a gross pair not yet filled
// also becomes 2 and 0.
void CalculaDescontoAcrescimoItem(model::TVendaItem& pVendaItem) {
    model::TVendaItem& i = pVendaItem;
    double diferenca = 0;
    if (i.vei_bl_preco_especial) {
        // The stored gross value is the base only when it is not 0 and the fiscal subtotal is
        // positive. Otherwise 3 units at 5 give a base of 15, and an item value of 16 a surcharge
        // of 1.
        const double base = i.vei_vl_item_bruto == 0 || i.vei_vl_subtotal_fiscal <= 0
                                ? i.vei_vl_quantidade * i.vei_vl_preco_bruto
                                : i.vei_vl_item_bruto;
        diferenca = i.vei_vl_item - base;
    }
    double acrescimo = diferenca > 0 ? diferenca : 0;
    double desconto = diferenca < 0 ? -diferenca : 0;
    // Reached without a special price, or when it equals the base. The stored values then stay, a
    // negative one becoming 0, so both can be positive at once; a nonzero difference fills just
    // one side.
    if (diferenca == 0) {
        if (i.vei_vl_desconto > 0) desconto = i.vei_vl_desconto;
        if (i.vei_vl_acrescimo > 0) acrescimo = i.vei_vl_acrescimo;
    }
    i.vei_vl_desconto = desconto;
    i.vei_vl_acrescimo = acrescimo;
    // A pair with just one side filled is recomputed whole, so a stored gross discount without a
    // gross surcharge is replaced. Equal totals leave both at 0.
    if (i.vei_vl_desconto_bruto != 0 && i.vei_vl_acrescimo_bruto != 0) return;
    // Against the stored gross value, also when the special price used quantity x price.
    i.vei_vl_acrescimo_bruto = i.vei_vl_subtotal_preco_final > i.vei_vl_item_bruto
                                   ? i.vei_vl_subtotal_preco_final - i.vei_vl_item_bruto
                                   : 0;
    i.vei_vl_desconto_bruto = i.vei_vl_item_bruto > i.vei_vl_subtotal_preco_final
                                  ? i.vei_vl_item_bruto - i.vei_vl_subtotal_preco_final
                                  : 0;
}

void addJsonArrayItemVoucher(service::Tdmp& dmp, json::Value& vJsonVendaItem,
                             std::int32_t piVendaItem, std::string_view pCodigoExterno) {
    // With readings active the rows come from them; without, the DAO runs its own statement for
    // this item. The variable components and the restaurant rows below choose the same way.
    const LeiturasDaVenda* lidas = LeiturasDaVenda::ativa();
    const auto vouchers =
        lidas ? lidas->vouchers(piVendaItem) : model::TVendaItemVoucherDao::getItens(piVendaItem);
    json::Value linhas = json::Value::array();
    for (const auto& voucher : vouchers) {
        json::Value o = voucher->AsJsonObject();
        // The cloud reads the sale's code after the row's own: the duplicate stays.
        if (!pCodigoExterno.empty()) {
            o.add(std::string(kChaveCodigoExterno),
                  json::Value::string(std::string(pCodigoExterno)));
        }
        linhas.push(std::move(o));
    }
    addTextoDoArray(dmp, vJsonVendaItem, "ITEM_VOUCHER", std::move(linhas));
}

void addJsonArrayItemVariavel(service::Tdmp& dmp, json::Value& vJsonVendaItem,
                              std::int32_t piVendaItem) {
    const LeiturasDaVenda* lidas = LeiturasDaVenda::ativa();
    addTextoDoArray(dmp, vJsonVendaItem, "ITEM_VARIAVEL",
                    ArrayDeLinhas(lidas ? lidas->variaveis(piVendaItem)
                                        : model::TVendaItemVariavelDao::getItens(piVendaItem)));
}

void addJsonArrayItemRestaurante(service::Tdmp& dmp, json::Value& vJsonVendaItem,
                                 std::int32_t piVendaItem) {
    const LeiturasDaVenda* lidas = LeiturasDaVenda::ativa();
    addTextoDoArray(dmp, vJsonVendaItem, "ITEM_RESTAURANTE",
                    ArrayDeLinhas(lidas ? lidas->restaurante(piVendaItem)
                                        : model::TVendaItemRestauranteDao::getItens(piVendaItem)));
}

void addJsonArrayItemObservacoes(const json::Value& /*vJsonVendaItem*/, std::int32_t piVendaItem,
                                 std::string& pTexto) {
    const json::Value linhas = ArrayDeLinhas(model::TVendaItemObservacaoDao::getItens(piVendaItem));
    // The assignment replaces whatever the caller's text held, so an item without notes clears it.
    pTexto = linhas.empty() ? std::string() : json::write(linhas);
}

void setAbastecimento(service::Tdmp& dmp, json::Value& pVendaItem,
                      std::int32_t pVeiCdAbastecimento) {
    const auto abastecimento = model::TAbastecimentoDao::Read(pVeiCdAbastecimento);
    // An object of default values would tell the cloud of a fueling that does not exist.
    if (abastecimento->abt_cd_referencia == 0) {
        dmp.logRetorno("IncluiVenda - ABASTECIMENTO: " + std::to_string(pVeiCdAbastecimento) +
                       " não localizado no banco local");
        return;
    }
    model::TAbastecimento& a = *abastecimento;
    // The attendant's identifier is replaced only when the fueling names one; the nozzle's and the
    // tank's are replaced in either case.
    if (!a.fun_ds_referencia.empty()) a.abt_cd_funcionario = cdFuncionario(a.fun_ds_referencia);
    a.abt_cd_bico = model::TBicoDao::ReadReferencia(a.bic_ds_referencia)->bic_cd_bico;
    a.abt_cd_tanque = model::TTanqueDao::readReferencia(a.tan_ds_referencia)->tan_cd_tanque;
    // The test receives the entity with the cloud identifiers already set, and its answer must be
    // stored before the object is made to appear in it.
    a.abt_bl_violado = model::TAbastecimentoDao::isViolado(a);
    pVendaItem.add("ABASTECIMENTO", a.AsJsonObject());
}

namespace {

// One item's object: its cloud identifiers set, discount and surcharge recomputed, its tax
// values only when all eight are filled, and its sub-rows.
json::Value objetoDoItem(service::Tdmp& dmp, const model::TVenda& venda, model::TVendaItem& item,
                         bool impostos) {
    // Must run before the object is made, which takes the entity's values as they stand then.
    CalculaDescontoAcrescimoItem(item);
    json::Value o = item.AsJsonObject();
    if (!impostos) {
        // The keys leave the object only; the entity keeps its stored values.
        for (const std::string_view chave : kChavesImpostos) o.remove(chave);
    }
    addJsonArrayItemVoucher(dmp, o, item.vei_cd_itemped, venda.ven_ds_voucher_novenovepop);
    addJsonArrayItemVariavel(dmp, o, item.vei_cd_itemped);
    addJsonArrayItemRestaurante(dmp, o, item.vei_cd_itemped);
    // A key of 0 or below means no fueling, so nothing is looked up or logged.
    if (item.vei_cd_abastecimento > 0) setAbastecimento(dmp, o, item.vei_cd_abastecimento);
    return o;
}

}  // namespace

json::Value getJsonArrayItens(service::Tdmp& dmp, const model::TVenda& pVenda) {
    json::Value itens = json::Value::array();
    const std::string& codigo = pVenda.ven_ds_referencia;
    // Readings held for this sale bring each item with its product, kit and employee identifiers
    // and its tax answer, so this loop looks none of them up. Without them, the code below reads
    // the items and resolves each identifier itself.
    if (const LeiturasDaVenda* lidas = LeiturasDaVenda::da(codigo)) {
        for (ItemDaVenda& lido : lidas->itens()) {
            // A reference, not a copy: the identifiers and recomputed values are written into the
            // item the readings hold.
            model::TVendaItem& item = *lido.item;
            item.vei_cd_produto = lido.produto;
            // An item that names no kit or no employee keeps the identifier its entity already
            // has.
            if (!item.vei_ds_referencia_kit.empty()) item.vei_cd_produto_kit = lido.produtoKit;
            if (!item.vei_ds_funcionario.empty()) item.vei_cd_funcionario = lido.funcionario;
            itens.push(objetoDoItem(dmp, pVenda, item, lido.impostos));
        }
        return itens;
    }
    auto lista = model::TVendaItemDao::getItens(codigo);
    if (lista.empty()) return itens;
    // One statement answers for the whole sale: it gives the keys of the items whose tax values
    // are filled, and each item is tested against them below.
    const auto impostosPreenchidos = model::TVendaItemDao::valoresImpostosPreenchidos(codigo);
    for (auto& item : lista) {
        item->vei_cd_produto = cdProduto(item->pro_ds_referencia);
        if (!item->vei_ds_referencia_kit.empty()) {
            item->vei_cd_produto_kit = cdProduto(item->vei_ds_referencia_kit);
        }
        if (!item->vei_ds_funcionario.empty()) {
            item->vei_cd_funcionario = cdFuncionario(item->vei_ds_funcionario);
        }
        itens.push(
            objetoDoItem(dmp, pVenda, *item, impostosPreenchidos.contains(item->vei_cd_itemped)));
    }
    return itens;
}

}  // namespace talvery::sync
