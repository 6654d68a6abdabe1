// The local selections of the Z-reduction upload and of the register file's R01 line: the
// pending fiscal days, one day's analytic lines and the software-house rows.
#pragma once

#include <cstdint>

#include "core/datetime.hpp"
#include "platform/database/result.hpp"

namespace talvery::model {

class TConsultasReducaoZ {
  public:
    // The SINTEGRAREG60M rows not yet sent, with their printer's serial (ecf_serie) and cloud
    // identifier (idt), whose printer has no unsent sale of that fiscal day; by day, printer.
    static db::Result cds_Sintegra60M();
    // That selection's text, without its order.
    static const char* sqlSintegra60MPendentes();
    // The SINTEGRAREG60A rows of the days and printers in $1 (texts "<data>/<idecf>", the date
    // as the connection writes it), each with that text as DIA_ECF; by day, printer.
    static const char* sqlSintegra60ADosDias();
    // The SINTEGRAREG60A rows of one day and printer.
    static db::Result cds_Sintegra60A(TDate data, std::int32_t id);
    // Every SOFTWAREHOUSE row; the register file reads the first.
    static db::Result cdssoftwarehouse();
};

}  // namespace talvery::model
