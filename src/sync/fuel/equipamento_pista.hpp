// The forecourt equipment and its events going up: calibrations, till tank measures, pump
// substitutions, nozzle multipliers and settings, the pump concentrator, the tank gauge and the
// nozzles' communication failures. Every row is confirmed only once the cloud accepted it.
#pragma once

#include <functional>
#include <string>

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "model/fuel/bomba_substituicao.hpp"
#include "model/fuel/caixa_tanque_medida.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The local time now, as days since 30/12/1899.
using RelogioPista = std::function<double()>;

// The calibrations of fuelings in state "A" with a tank and a till, each as its query row
// ("INCLUIR_AFERICAO"), with the member "AFERICAO" only when the calibrated quantity is above 0.
Step EnviaAfericao(service::Tdmp& dmp);

// The tank measures of registered tills, with the till's and the tank's cloud identifiers
// ("INCLUIR_CAIXA_TANQUE_MEDIDA").
Step SincronizaCaixaTanqueMedida(service::Tdmp& dmp);
// Marks sent the measure the cloud accepted as `pCaixaTanqueMedidaEnviada` held it when it went
// up (the till's and the tank's cloud identifiers in it), through the upload's own mark: only
// while its row is still pending with that packet.
void ConfirmaCaixaTanqueMedidaEnviada(service::Tdmp& dmp,
                                      const model::TCaixaTanqueMedida& pCaixaTanqueMedidaEnviada);
// The pending pump substitutions as stored ("INCLUIR_BOMBA_SUBSTITUICAO").
Step SincronizaSubstituicoes(service::Tdmp& dmp);
// Marks sent the substitution the cloud accepted as `pSubstituicao` holds it, through the
// upload's own mark: only while its row is still pending with that packet.
void ConfirmaSubstituicaoEnviada(service::Tdmp& dmp, const model::TBombaSubstituicao& pSubstituicao);
// The nozzles whose multiplier changed ("BICO"/"ATUALIZAR_MULTIPLICADOR_BICO"); an accepted one
// has only its flag cleared, so what other programs wrote into the row meanwhile stays.
Step AtualizaMultiplicadorBico(service::Tdmp& dmp);
// The changed, registered nozzles' concentrator codes ("ALTERAR_BICO").
Step EnviarBicoAlteracao(service::Tdmp& dmp);

// At most one new concentrator registered ("INCLUIR_CONCENTRADOR", reply read through
// `concentradores`), then always EnviarConcentradorAlteracao; an error of the registration
// reaches the caller after the change upload ran.
Step EnviarConcentrador(service::Tdmp& dmp, cloud::TJsonClientDataSet& concentradores);
// The changed, registered concentrators ("ALTERAR_CONCENTRADOR").
void EnviarConcentradorAlteracao(service::Tdmp& dmp);
// With a local code: the row of that code gets the cloud identifier as con_cd_idt and
// con_cd_concentrador, and flag "S". With local code 0: the row whose con_cd_concentrador is
// the identifier gets it as con_cd_idt, and flag "S".
void ConfirmaConcentrador(int pCodigoCocentrador, int piCodigoBancoLocal);

// One new tank gauge registered ("INCLUIR_MEDIDOR_TANQUE", reply read through `medidores`),
// then EnviarMedidorTanqueAlteracao.
Step EnviarTrevonWeb(service::Tdmp& dmp, cloud::TJsonClientDataSet& medidores);
// The changed, registered gauges ("ALTERAR_MEDIDOR_TANQUE").
void EnviarMedidorTanqueAlteracao(service::Tdmp& dmp);
// The gauge row with key `piCodigoBancoLocal` gets med_cd_idt := `med_cd_medidor`, flag "S".
void ConfirmaTrevonWeb(int med_cd_medidor, int piCodigoBancoLocal);

// AtualizarFalhaIntegracao, then each recorded failure not yet notified
// ("INCLUIR_NOTIFICACAO_FALHA_INTEGRACAO_BOMBA"), confirmed once accepted.
Step EnviarFalhaIntegracao(service::Tdmp& dmp, RelogioPista agora);
// Records each nozzle's last failure older than 15 whole minutes on `agora`, once per nozzle
// and failure time, in whole seconds.
void AtualizarFalhaIntegracao(service::Tdmp& dmp, const RelogioPista& agora);

}  // namespace talvery::sync
