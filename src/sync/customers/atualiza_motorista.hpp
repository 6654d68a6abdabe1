// AtualizaMotorista: the drivers changed at the site sent to the cloud with their customer's
// vehicles and their fingerprints; the vehicles and vehicle-driver links the cloud returns are
// stored before the driver is marked sent.
#pragma once

#include <cstdint>

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Every pending driver with a cloud identifier, one packet each. A driver is confirmed only
// once the cloud accepted its packet and the reply is stored; the reply's writes and the
// confirmation run in one transaction, vehicles and links updated by their cloud keys or
// inserted. A refused reply leaves the driver pending; a reply without its two lists rolls
// back and reaches the cycle's handler. `dmp` must outlive the step.
Step AtualizaMotorista(service::Tdmp& dmp);

}  // namespace talvery::sync
