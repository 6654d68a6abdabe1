// TBombaSubstituicao: an intervention on a pump's nozzle, recorded by the station's other
// programs in bombas_substituicao and uploaded one per packet. Setting the nozzle code looks
// the nozzle up, so the packet carries its cloud identifier and pump.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TBombaSubstituicao : public persistence::TGenericEntity {
    TALVERY_ENTITY(TBombaSubstituicao)

    // Stores the code, then reads the nozzle with that local code on the local connection
    // (db::UsageError when none is installed); a nozzle with a cloud identifier above 0 gives
    // bib_cd_bico and boi_cd_bomba, otherwise both keep their values.
    void setBibDsBico(String value);
    // Each stores its value, then boi_ts_intervencao = date + time as they now stand.
    void setBoiTsIntervencaoData(TDate value);
    void setBoiTsIntervencaoHora(TTime value);

    Integer boi_cd_numero = 0;  // local key
    String bib_ds_bico;         // nozzle's local code
    Real bib_vl_abertura = 0;
    Real bib_vl_fechamento = 0;
    TDate boi_ts_intervencao_data;
    TTime boi_ts_intervencao_hora;
    String boi_ds_cnpj_empresa_responsavel;
    String boi_ds_cpf_tecnico_responsavel;
    String boi_ds_motivo;
    String boi_ds_nome_interventor;
    String enviado;             // null or "N" pending, "S" sent
    // Not stored.
    TDateTime boi_ts_intervencao;
    Integer bib_cd_bico = 0;
    Integer boi_cd_bomba = 0;
};

class TBombaSubstituicaoDao : public persistence::TGenericDAO<TBombaSubstituicao> {
  public:
    // Every substitution whose sent flag is null or "N", in class words, for the upload.
    static constexpr std::string_view kSqlPendentes =
        "select *   from TBombaSubstituicao  where TBombaSubstituicao.enviado is null   or "
        "TBombaSubstituicao.enviado = 'N' ";
};

}  // namespace talvery::model
