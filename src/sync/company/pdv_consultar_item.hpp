// The terminal download: one terminal of the change-detection walk with its configuration keys
// (merged), the shift-closing hours (the table emptied and refilled) and its three mirror-screen
// lists (replaced), all in one local transaction.
#pragma once

#include <string>
#include <string_view>

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"
#include "sync/common/referencias.hpp"

namespace talvery::sync {

// The walk's step for table PDV over `dmp` and the data module's JCDSFechamentoTurnoPdv; both
// must outlive it. _DELETE deletes the PDV row only. _INSERT and _UPDATE ask "PDV" /
// "CONSULTAR_ITEM" with {"PDV_CD_PDV": id}, keep the stored SAT device and its pending flag as
// the download rules say, write the row and then the child operations below. Any error rolls
// everything back and goes to the error log; a reply without a terminal writes nothing.
DownloadStep pdv_consultar_item(service::Tdmp& dmp, cloud::TJsonClientDataSet& turnos);

// What names a terminal by its code: the rows its download writes again and those that move with a
// new code (TrocaCodigo).
const Referencias& ReferenciasDoCodigoDoPdv();

// The reply's "CONFIGURACAO" keys merged into CONFIGPISTA by exact key name: new keys inserted,
// keys whose value or default value differs updated, others (and keys no longer listed) left.
// A key sent without its terminal's code is the terminal's, stored under `terminal`, the code
// the terminal row is written with.
void pdv_configuracao_atualizar(const std::string& pacote, const std::string& terminal);

// "TURNOS_HORAS" loaded into `turnos`, FECHAMENTO_TURNO_PDV emptied whole, then, unless
// `habilitaFuncaoFechamento` is "N", refilled from the rows.
void pdv_consulta_fechamento_turno(service::Tdmp& dmp, cloud::TJsonClientDataSet& turnos,
                                   const std::string& pacote,
                                   std::string_view habilitaFuncaoFechamento);

// The terminal's images, products and rest-screen images replaced by the reply's "IMAGENS",
// "PRODUTOS" and "IMAGEM_DESCANSO", every element stored under `pReferencia`; a product the
// site does not hold leaves its row out, noted in `ausentes`.
void tela_espelho_atualizar(const std::string& pReferencia, const std::string& pPacote,
                            Ausentes& ausentes);

}  // namespace talvery::sync
