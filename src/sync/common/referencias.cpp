// The delete of a master row that other tables point to.
#include "sync/common/referencias.hpp"

#include <string>

#include "framework/persistence/generic_dao.hpp"
#include "sync/common/tabela.hpp"

namespace talvery::sync {

namespace {

std::string condicao(const Referencia& r) {
    return " from " + NomeSimples(r.tabela) + " where " + NomeSimples(r.coluna) + " = $1";
}

std::string chaveNoLog(const persistence::SqlParam& valor) {
    std::string texto;
    valor.appendLogLiteral(texto);
    return texto;
}

}  // namespace

bool LiberaExclusao(service::Tdmp& dmp, const Referencias& referencias,
                    const persistence::SqlParam& valor) {
    for (const Referencia& propria : referencias.proprias) {
        const db::Result achada =
            dmp.Conect.exec("select EXISTS (select 1" + condicao(propria) + ")", {valor.value()});
        if (achada.rows() == 0 || !achada.getBool(0, 0)) continue;
        if (!referencias.inativa.empty()) {
            persistence::GenericDaoEngine::executaUpdateInsert(
                "update " + NomeSimples(referencias.tabela) + " set " +
                    NomeSimples(referencias.inativa) + " = $2 where " +
                    NomeSimples(referencias.coluna) + " = $1",
                {valor, persistence::SqlParam(referencias.valorInativo)});
        }
        dmp.logRetorno("Registro mantido: referenciado por " + std::string(propria.tabela) + "." +
                       std::string(propria.coluna) + ". Tabela: " +
                       std::string(referencias.tabela) + " chave: " + chaveNoLog(valor));
        return false;
    }
    for (const Referencia& dependente : referencias.dependentes) {
        persistence::GenericDaoEngine::executaUpdateInsert("delete" + condicao(dependente),
                                                           {valor});
    }
    return true;
}

}  // namespace talvery::sync
