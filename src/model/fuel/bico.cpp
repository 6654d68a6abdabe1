// Mapping of TBico onto BOMBAS and its lookups; the codes searched for travel as bound
// parameters, so a quote in a code is matched literally.
#include "model/fuel/bico.hpp"

#include <utility>

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a nozzle, finds it by either of two local codes, and brings its card types to one notation
// on the way in. The mapping names the setter for tipo_cartao, so a stored value in digits reaches
// the object as letters. The lookups search different columns, so the codes they take are not
// interchangeable.
void TBico::setBipFlTipoCartao(String value) {
    // An empty value leaves the current card types in place, so this setter cannot be used to
    // clear them.
    if (value.empty()) return;
    static constexpr char kLetras[] = {'T', 'C', 'D', 'V', 'L', 'P'};
    for (char& c : value) {
        // The digit is the position in kLetras, and the range test keeps the index within its six
        // entries. "03" becomes "TV"; letters and the digits 6 to 9 pass unchanged, so converting
        // a value twice gives the same result.
        if (c >= '0' && c <= '5') c = kLetras[c - '0'];
    }
    bip_fl_tipo_cartao = std::move(value);
}

// The key IDT is bic_cd_bico, while the local code CODBOM is bic_ds_referencia. For tank, product,
// fiscal product and till, the bic_ds_ property holds the column's code and its bic_cd_ namesake
// has no column, so filling the latter changes nothing in BOMBAS.
TALVERY_DESCRIBE(TBico, TableName("BOMBAS"), KeyField("IDT"))
    TALVERY_PROP(bic_ds_referencia, FieldName("CODBOM"))
    TALVERY_PROP(bic_cd_bico, FieldName("IDT"))
    TALVERY_PROP(bic_ds_produto, FieldName("CODPRO"))
    TALVERY_PROP(bic_ds_produto_fiscal, FieldName("CODPROFISCAL"))
    TALVERY_PROP(bic_ds_pdv, FieldName("CODPDV"))
    TALVERY_PROP(bic_ds_tanque, FieldName("CODTAN"))
    TALVERY_PROP(bic_fl_encerrante_automacao, FieldName("ENC"))
    TALVERY_PROP(bic_ds_concentrador, FieldName("CODCB"))
    TALVERY_PROP(bic_cd_bomba, FieldName("ILHA"))
    TALVERY_PROP(bic_cd_casas_cbc, FieldName("CASASCBCTOTAL"))
    TALVERY_PROP(bic_vl_preco, FieldName("PRECO"))
    TALVERY_PROP(bic_ds_md5, FieldName("BIC_DS_MD5"))
    TALVERY_PROP(bic_fl_gera_multiplicador, FieldName("BIC_FL_GERA_MULTIPLICADOR"))
    TALVERY_PROP(bic_fl_multiplicador_atualizado, FieldName("BIC_FL_MULTIPLICADOR_ATUALIZADO"))
    TALVERY_PROP(bic_cd_multiplicador, FieldName("MULTIPLICADOR"))
    TALVERY_PROP(bic_ds_numero_idf, FieldName("BIC_DS_SENSOR_IDF"))
    TALVERY_PROP(bic_fl_abastecimento_manual, FieldName("BIC_FL_ABASTECIMENTO_MANUAL"))
    TALVERY_PROP(bic_fl_ativo, FieldName("BIC_FL_ATIVO"))
    TALVERY_PROP(bom_ds_referencia, FieldName("BOM_DS_REFERENCIA"))
    TALVERY_PROP(bic_cd_max_abastecimentos, FieldName("bic_cd_max_abastecimentos"))
    TALVERY_PROP(prazos, FieldName("formaspgto"))
    TALVERY_PROP(bip_fl_tipo_cartao, Setter(&TBico::setBipFlTipoCartao), FieldName("tipo_cartao"))
    TALVERY_PROP(bic_cd_impressora_disparo, FieldName("bic_cd_impressora_disparo"))
    TALVERY_PROP(bic_fl_tabela_preco, FieldName("bic_fl_tabela_preco"))
    TALVERY_PROP(lista_pdv)
    TALVERY_PROP(bic_cd_tanque)
    TALVERY_PROP(bic_cd_produto)
    TALVERY_PROP(bic_cd_produto_fiscal)
    TALVERY_PROP(bic_cd_pdv)
    TALVERY_PROP(bic_ts_ultima_integracao, FieldName("bic_ts_ultima_integracao"))
    TALVERY_PROP(bic_bl_sem_parar, FieldName("bic_bl_sem_parar"))
    TALVERY_PROP(bic_ds_ip_sem_parar, FieldName("bic_ds_ip_sem_parar"))
    TALVERY_PROP(bic_cd_fusion_bico, FieldName("bic_cd_fusion_bico"))
    TALVERY_PROP(bic_cd_fusion_bomba, FieldName("bic_cd_fusion_bomba"))
TALVERY_END_DESCRIBE

std::unique_ptr<TBico> TBicoDao::ReadCodCb(std::string_view pCodCb) {
    // Searches CODCB, the nozzle's code at the concentrator. No order is set, so the lookup counts
    // on one nozzle per code.
    return ReadObject("SELECT * FROM TBico  WHERE TBico.bic_ds_concentrador = $1", {pCodCb});
}

std::unique_ptr<TBico> TBicoDao::ReadReferencia(std::string_view pBicDsReferencia) {
    // Searches CODBOM, the local code that a fueling carries in its own bic_ds_referencia.
    return ReadObject("SELECT * FROM TBico  WHERE TBico.bic_ds_referencia = $1",
                      {pBicDsReferencia});
}

}  // namespace talvery::model
