// The tax-table steps: the NCM and ANP tables replaced on a new version, the ICMS texts, CBS/IBS
// classifications and CFOP tax rules mirrored from full lists, the SEFAZ parameters of the
// company's state inserted or updated, and single CFOP records for the change-detection walk.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Each step works on `dmp`, which must outlive it.
Step AtualizaImpostoNcm(service::Tdmp& dmp);
Step AtualizaANP(service::Tdmp& dmp);
Step AtualizaTributIcmsInfComp(service::Tdmp& dmp);
Step AtualizaCbsIbsClasTribut(service::Tdmp& dmp);
Step ParametrosSefaz(service::Tdmp& dmp);
Step TributoCfop(service::Tdmp& dmp);
DownloadStep consultar_cfop(service::Tdmp& dmp);

}  // namespace talvery::sync
