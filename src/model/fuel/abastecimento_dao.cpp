// The fueling queries, in class words; codes and texts travel as bound parameters, the salt as
// a secret that no log line or error text shows.
#include "model/fuel/abastecimento_dao.hpp"

#include <string>
#include <utility>

namespace talvery::model {

namespace {

FonteSalIntegridade& fonteSal() {
    static FonteSalIntegridade fonte;
    return fonte;
}

// Empty when no salt was installed, or the source gives an empty one.
std::string salIntegridade() {
    const FonteSalIntegridade& fonte = fonteSal();
    return fonte ? fonte() : std::string();
}

TAbastecimentoDao::List pendentesDeRemocao(std::string_view letra) {
    return TAbastecimentoDao::readList(TAbastecimentoDao::kSqlPendentesDeRemocao, {letra});
}

}  // namespace

bool TAbastecimentoDao::existeComEssaStringFull(std::string_view pStringFull) {
    const persistence::Query q = executaSql(
        "select *   from TAbastecimento  where TAbastecimento.abt_ds_string_full = $1",
        {pStringFull});
    return !q.isEmpty();
}

TAbastecimentoDao::List TAbastecimentoDao::getAbastecimentosPendentes() {
    return readList(kSqlPendentes);
}

TAbastecimentoDao::List TAbastecimentoDao::getAbastecimentosPendentesFracionados() {
    return pendentesDeRemocao("F");
}

TAbastecimentoDao::List TAbastecimentoDao::getAbastecimentosPendentesUnificados() {
    return pendentesDeRemocao("U");
}

TAbastecimentoDao::List TAbastecimentoDao::getAbastecimentosPendentesExcluidos() {
    return pendentesDeRemocao("E");
}

bool TAbastecimentoDao::isViolado(const TAbastecimento& pAbastecimento) {
    // Without the salt no digest could match: the test is not made, and start-up said so once
    // instead of every fueling of every sale failing.
    const std::string sal = salIntegridade();
    if (sal.empty()) return false;
    // The row as the other programs digest it: every column in the table's order, nulls out.
    const persistence::Query q = executaSql(
        "select ( cripto.cri_ds_md5 <> md5( json_strip_nulls( to_json( abastecimentos ) )::text"
        " || $2 ) ) as violado   from cripto  inner join TAbastecimento  on"
        " cripto.cri_id_registro = TAbastecimento.abt_cd_referencia  where"
        " TAbastecimento.abt_cd_referencia = $1 ",
        {pAbastecimento.abt_cd_referencia, persistence::SqlParam::secret(sal)});
    return !q.eof() && q.asBoolean("violado");
}

void TAbastecimentoDao::definirSalIntegridade(FonteSalIntegridade fonte) {
    fonteSal() = std::move(fonte);
}

}  // namespace talvery::model
