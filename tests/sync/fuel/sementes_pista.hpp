// The site rows the forecourt upload tests start from: a calibration with the employees,
// nozzle, tank and till it names.
#pragma once

#include <string>

namespace talvery::sync::test {

inline constexpr const char* kBaseAfericao =
    "insert into funcionarios (idt, matr) values (31, '0007'), (32, '0008');"
    "insert into bombas (idt, codbom) values (41, '02');"
    "insert into tanques (idt, codtan) values (51, '01');"
    "insert into fechacaixa (cai_cd_caixa, idt, dtmov, codpdv, turno) values"
    " (61, 71, '2026-04-06', '001', '1');";

// Calibration `id` of fueling `id` (its quantity, the fueling's hour, tank, the till's terminal
// and the calibration's fiscal day as SQL).
inline std::string afericao(int id, const std::string& quantidade = "2.5",
                            const std::string& hora = "'08:30:00'",
                            const std::string& tanque = "'01'", const std::string& pdv = "'001'",
                            const std::string& diaFiscal = "'2026-04-06'") {
    const std::string n = std::to_string(id);
    return "insert into afericao (afe_cd_id, afe_cd_abastecimento, afe_vl_encerrante,"
           " afe_vl_litros, afe_vl_quantidade_aferida, afe_ds_motivo, afe_ds_operador,"
           " afe_ds_codbomba, afe_dt_datafiscal, afe_dt_datamovimento, afe_ds_pdv, afe_ds_turno,"
           " afe_cd_velocidade_bomba, afe_fl_enviado) values (" +
           n + ", " + n + ", 1000.5, 20, " + quantidade + ", 'teste', '0007', '02', " + diaFiscal +
           ", '2026-04-06', " + pdv +
           ", '1', 3, 'N');"
           "insert into abastecimentos (controle, imprimiu, tanque, encerrante, pu, total, codcb,"
           " hora, idfrentista, string_full, data) values (" +
           n + ", 'A', " + tanque + ", 1000.5, 5.5, 110, 'B2', " + hora + ", '0008', 'X;" + n +
           "', '2026-04-06');";
}

}  // namespace talvery::sync::test
