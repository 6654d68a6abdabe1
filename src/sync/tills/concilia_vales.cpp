// The customer vouchers brought in line with the cloud's list of unused vouchers: inserts,
// updates and identifier repairs, then the removal of vouchers the list no longer holds.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/persistence/query.hpp"
#include "model/tills/troca_valores_dao.hpp"
#include "model/tills/vale.hpp"
#include "platform/database/result.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/pendente.hpp"
#include "sync/tills/do_site.hpp"
#include "sync/tills/vales_emprestimos.hpp"

namespace talvery::sync {

namespace {

using dataset::Field;
using persistence::SqlParam;

constexpr std::string_view kTipoProprio = "P";
constexpr std::string_view kEnviado = "S";
constexpr std::string_view kPacoteNaoUsados = R"({"NAOUSADO":"S"})";
// VALOR keeps four decimals: a value equal at that scale is no change.
constexpr double kEscalaValor = 10'000.0;

const std::string kSqlLocais =
    "select val_cd_vale, VALOR, NUMERO_VALE, pedidousado, val_cd_sequencia,"
    " val_cd_unidade_negocio from CREDITOSCLIENTE";
const std::string kSqlInsere =
    "insert into CREDITOSCLIENTE (VALOR, VAL_FL_TIPO, VAL_CD_VALE, NUMERO_VALE,"
    " val_cd_sequencia, val_cd_unidade_negocio, val_cd_cliente, cpf_cnpj, nome_cliente,"
    " INTEGRACAOWEB) values ($1, $2, $3, $4, $5, $6, $7, $8, $9, 'S')";
// A voucher a till used since the snapshot keeps its values, and so does one whose change has
// not gone up yet: the upload sends the site's values.
const std::string kSqlAtualiza =
    "update CREDITOSCLIENTE set VALOR = $1, NUMERO_VALE = $2, val_cd_sequencia = $3,"
    " val_cd_unidade_negocio = $4, val_cd_cliente = $5, cpf_cnpj = $6, nome_cliente = $7"
    " where val_cd_vale = $8 and coalesce(pedidousado, '') = '' and " +
    Condicao(Nao(kValeDoSite));
const std::string kSqlIdPorUnidade =
    "update CREDITOSCLIENTE set val_cd_vale = $1"
    " where NUMERO_VALE = $2 and val_cd_unidade_negocio = $3";
const std::string kSqlIdPorSequencia =
    "update CREDITOSCLIENTE set val_cd_vale = $1, val_cd_unidade_negocio = $2"
    " where NUMERO_VALE = $3 and val_cd_sequencia = $4";
const std::string kSqlRemoviveis =
    "select val_cd_vale, numero_vale, val_cd_unidade_negocio, val_ds_documento_gerado"
    " from CREDITOSCLIENTE where INTEGRACAOWEB = 'S' and pedidousado is null";
// The selection's conditions again: a voucher a till used since it was selected stays.
const std::string kSqlExcluiPorId =
    "delete from CREDITOSCLIENTE where val_cd_vale = $1"
    " and INTEGRACAOWEB = 'S' and pedidousado is null";
const std::string kSqlExcluiPorNumero =
    "delete from CREDITOSCLIENTE where NUMERO_VALE = $1 and val_cd_unidade_negocio = $2"
    " and INTEGRACAOWEB = 'S' and pedidousado is null";

// A voucher number with a second integer (the business unit or the sequence).
using Par = std::pair<std::int64_t, std::int32_t>;
struct HashPar {
    std::size_t operator()(const Par& p) const noexcept {
        return std::hash<std::int64_t>{}(p.first) * 31u ^ std::hash<std::int32_t>{}(p.second);
    }
};

// A voucher number with its sequence and business unit: the site's unique key of a voucher.
struct Tripla {
    std::int64_t numero;
    std::int32_t sequencia;
    std::int32_t unidade;
    bool operator==(const Tripla&) const = default;
};
struct HashTripla {
    std::size_t operator()(const Tripla& t) const noexcept {
        return HashPar{}(Par{t.numero, t.sequencia}) * 31u ^ std::hash<std::int32_t>{}(t.unidade);
    }
};

// One row of the local snapshot; a null column never matches.
struct Local {
    std::optional<std::int32_t> id;
    double valor = 0;
    std::optional<std::int64_t> numero;
    bool usado = false;
    std::optional<std::int32_t> sequencia;
    std::optional<std::int32_t> unidade;
};

std::optional<std::int32_t> inteiro(const db::Result& r, int row, int col) {
    if (r.isNull(row, col)) return std::nullopt;
    return r.getInt32(row, col);
}
std::optional<std::int64_t> inteiro64(const db::Result& r, int row, int col) {
    if (r.isNull(row, col)) return std::nullopt;
    return r.getInt64(row, col);
}

// The local vouchers read once, and the three ways a cloud voucher finds its local one; the
// first row of each key is the one found.
class Snapshot {
  public:
    explicit Snapshot(const db::Result& r) {
        locais_.reserve(static_cast<std::size_t>(r.rows()));
        for (int row = 0; row < r.rows(); ++row) {
            Local l{inteiro(r, row, 0),         r.getNumeric(row, 1), inteiro64(r, row, 2),
                    !r.getText(row, 3).empty(), inteiro(r, row, 4),   inteiro(r, row, 5)};
            const std::size_t i = locais_.size();
            if (l.id && *l.id != 0) porId_.try_emplace(*l.id, i);
            if (l.numero && l.unidade) porUnidade_.try_emplace(Par{*l.numero, *l.unidade}, i);
            if (l.numero && l.sequencia) porSequencia_.try_emplace(Par{*l.numero, *l.sequencia}, i);
            if (l.numero && l.sequencia && l.unidade) {
                porChave_.try_emplace(Tripla{*l.numero, *l.sequencia, *l.unidade}, i);
            }
            locais_.push_back(l);
        }
    }

    const Local* procura(std::int32_t id, bool proprio, std::int64_t numero, std::int32_t unidade,
                         std::int32_t sequencia) const {
        if (auto it = porId_.find(id); it != porId_.end()) return &locais_[it->second];
        // Whatever its type, a voucher under the number, sequence and unit of a site's voucher
        // is that voucher: the site's unique index would refuse it as a second one.
        if (!proprio) {
            const auto it = porChave_.find(Tripla{numero, sequencia, unidade});
            return it == porChave_.end() ? nullptr : &locais_[it->second];
        }
        if (auto it = porUnidade_.find(Par{numero, unidade}); it != porUnidade_.end()) {
            return &locais_[it->second];
        }
        if (auto it = porSequencia_.find(Par{numero, sequencia}); it != porSequencia_.end()) {
            return &locais_[it->second];
        }
        return nullptr;
    }

  private:
    std::vector<Local> locais_;
    std::unordered_map<std::int32_t, std::size_t> porId_;
    std::unordered_map<Par, std::size_t, HashPar> porUnidade_;
    std::unordered_map<Par, std::size_t, HashPar> porSequencia_;
    std::unordered_map<Tripla, std::size_t, HashTripla> porChave_;
};

// The fields of the cloud list, found once.
struct Campos {
    explicit Campos(const cloud::TJsonClientDataSet& ds)
        : id(ds.FieldByName("val_cd_vale")),
          valor(ds.FieldByName("val_vl_vale")),
          tipo(ds.FieldByName("val_fl_tipo")),
          unidade(ds.FieldByName("val_cd_unidade_negocio")),
          sequencia(ds.FieldByName("val_cd_sequencia")),
          numero(ds.FieldByName("numero")),
          cliente(ds.FieldByName("val_cd_cliente")),
          documento(ds.FieldByName("cli_ds_cnpj_cpf")),
          nome(ds.FieldByName("cli_ds_fantasia")) {}
    Field& id;
    Field& valor;
    Field& tipo;
    Field& unidade;
    Field& sequencia;
    Field& numero;
    Field& cliente;
    Field& documento;
    Field& nome;
};

SqlParam inteiroOuNulo(const Field& f) { return f.IsNull() ? SqlParam() : SqlParam(f.AsInteger()); }
SqlParam textoOuNulo(const Field& f) { return f.IsNull() ? SqlParam() : SqlParam(f.AsString()); }

bool mesmoValor(double a, double b) {
    return std::llround(a * kEscalaValor) == std::llround(b * kEscalaValor);
}

void exec(service::Tdmp& dmp, const std::string& sql, const persistence::SqlParams& params) {
    dmp.Conect.exec(sql, persistence::boundValues(params));
}

// One voucher of the cloud's list against the site's: inserted, updated or linked.
void conciliaUm(service::Tdmp& dmp, const Snapshot& locais, const Campos& c, std::int32_t id) {
    const double valor = c.valor.AsFloat();
    const std::int64_t numero = c.numero.AsLargeInt();
    const std::int32_t unidade = c.unidade.AsInteger();
    const std::int32_t sequencia = c.sequencia.AsInteger();
    const Local* l =
        locais.procura(id, c.tipo.AsString() == kTipoProprio, numero, unidade, sequencia);
    if (!l) {
        exec(dmp, kSqlInsere,
             {valor, textoOuNulo(c.tipo), id, numero, sequencia, unidade, inteiroOuNulo(c.cliente),
              textoOuNulo(c.documento), textoOuNulo(c.nome)});
        return;
    }
    const std::int32_t idLocal = l->id.value_or(0);
    const std::int32_t sequenciaLocal = l->sequencia.value_or(0);
    const std::int64_t numeroLocal = l->numero.value_or(0);
    const std::int32_t unidadeLocal = l->unidade.value_or(0);
    const bool difere =
        !mesmoValor(l->valor, valor) || sequenciaLocal != sequencia || numeroLocal != numero;
    if (!l->usado && difere) {
        exec(dmp, kSqlAtualiza,
             {valor, numero, sequencia, unidade, inteiroOuNulo(c.cliente), textoOuNulo(c.documento),
              textoOuNulo(c.nome), id});
    } else if (idLocal != id && idLocal == 0 && unidadeLocal > 0 && sequenciaLocal == 0) {
        exec(dmp, kSqlIdPorUnidade, {id, numero, unidade});
    } else if (sequenciaLocal == sequencia && numeroLocal == numero &&
               (idLocal == 0 || unidadeLocal == 0)) {
        exec(dmp, kSqlIdPorSequencia, {id, unidade, numero, sequencia});
    }
}

void concilia(service::Tdmp& dmp, cloud::TJsonClientDataSet& jcdsVale, const Campos& c) {
    const Snapshot locais(dmp.Conect.exec(kSqlLocais));
    for (jcdsVale.First(); !jcdsVale.Eof(); jcdsVale.Next()) {
        const std::int32_t id = c.id.AsInteger();
        // Without an identifier it could not be told apart: its update would reach every
        // local voucher still without one.
        if (c.id.IsNull() || id < 1) {
            dmp.logRetorno("Vale da nuvem sem identificador ignorado - Número: " +
                           c.numero.AsString());
            continue;
        }
        // Each voucher in its own transaction: one the site refuses is left out alone.
        BaixaEmTransacao(dmp, {"creditoscliente", std::to_string(id)},
                         [&] { conciliaUm(dmp, locais, c, id); });
    }
}

// The cloud list's identifiers and its numbers by business unit.
struct Listados {
    std::unordered_set<std::int32_t> ids;
    std::unordered_set<Par, HashPar> numeros;
};

Listados listados(cloud::TJsonClientDataSet& jcdsVale, const Campos& c) {
    Listados l;
    l.ids.reserve(jcdsVale.RecordCount());
    l.numeros.reserve(jcdsVale.RecordCount());
    for (jcdsVale.First(); !jcdsVale.Eof(); jcdsVale.Next()) {
        if (!c.id.IsNull()) l.ids.insert(c.id.AsInteger());
        if (!c.numero.IsNull() && !c.unidade.IsNull()) {
            l.numeros.insert(Par{c.numero.AsLargeInt(), c.unidade.AsInteger()});
        }
    }
    return l;
}

// A voucher generated by a value exchange waits for the exchange: until the cloud holds the
// exchange it cannot list the voucher.
bool trocaPendente(const std::string& documento) {
    if (documento.empty()) return false;
    return model::TTrocaValoresDao::ReadDocumento(documento)->trv_fl_integracaoweb != kEnviado;
}

void remove(service::Tdmp& dmp, cloud::TJsonClientDataSet& jcdsVale, const Campos& c) {
    const Listados nuvem = listados(jcdsVale, c);
    const db::Result r = dmp.Conect.exec(kSqlRemoviveis);
    for (int row = 0; row < r.rows(); ++row) {
        const std::int32_t id = r.getInt32(row, 0);
        const auto numero = inteiro64(r, row, 1);
        const auto unidade = inteiro(r, row, 2);
        if (id != 0) {
            if (nuvem.ids.contains(id) || trocaPendente(r.getText(row, 3))) continue;
            exec(dmp, kSqlExcluiPorId, {id});
            continue;
        }
        // Without a number or a unit it cannot be looked for, nor deleted by them.
        if (!numero || !unidade) continue;
        if (nuvem.numeros.contains(Par{*numero, *unidade}) || trocaPendente(r.getText(row, 3))) {
            continue;
        }
        exec(dmp, kSqlExcluiPorNumero, {*numero, *unidade});
    }
}

}  // namespace

void ConciliaListaVales(service::Tdmp& dmp, cloud::TJsonClientDataSet& jcdsVale) {
    const Campos campos(jcdsVale);
    concilia(dmp, jcdsVale, campos);
    remove(dmp, jcdsVale, campos);
}

bool ConciliaVales(service::Tdmp& dmp, cloud::TJsonClientDataSet& jcdsVale) {
    jcdsVale.Close();
    jcdsVale.Pacote = std::string(kPacoteNaoUsados);
    // A list that did not arrive is no empty list: read as one, every unused voucher would
    // count as used elsewhere and be deleted.
    if (!jcdsVale.AbrirComSucesso(true, http::Method::Get)) {
        dmp.logRetorno("Vales não usados: a lista da nuvem não chegou; nenhum vale alterado");
        return false;
    }
    ConciliaListaVales(dmp, jcdsVale);
    return true;
}

}  // namespace talvery::sync
