// The upload engine. Each upload declares once what it selects, the packet of one row, its mark
// and the rows its packet names; the engine sends, marks a row only while it would still send the
// packet that went up, and lets a row that cannot go up wait alone while the others go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/datetime.hpp"
#include "framework/persistence/entity.hpp"
#include "framework/persistence/query.hpp"
#include "json/json.hpp"
#include "platform/database/result.hpp"
#include "service/dm_principal.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/nomeado.hpp"

namespace talvery::sync {

// A packet as it goes up: its JSON text, and whether the client's clean-up of empty texts has
// nothing to remove from it (then it goes as it is).
struct Pacote {
    std::string texto;
    bool semTextoVazio = true;

    Pacote() = default;
    Pacote(const json::Value& valor);  // NOLINT: a packet is its JSON value's text
    // The entity's JSON form: upper-case names, zeros and empty texts left out.
    static Pacote DaEntidade(const persistence::TGenericEntity& entidade);
};

class LeituraDoEnvio;

// The child rows of one parent row, in the order their selection gave them.
class Filhas {
  public:
    Filhas(persistence::Query& q, std::span<const int> linhas) : q_(&q), linhas_(linhas) {}
    const db::Result& r() const noexcept { return q_->result(); }
    std::span<const int> linhas() const noexcept { return linhas_; }
    std::size_t size() const noexcept { return linhas_.size(); }
    bool empty() const noexcept { return linhas_.empty(); }
    // The child selection as a query, for reading its rows by column name: seek a row of
    // linhas() first.
    persistence::Query& consulta() const noexcept { return *q_; }
    // The entity of class T that child row k holds, as the data access reads a row whole.
    template <class T>
    std::unique_ptr<T> entidade(std::size_t k) const {
        return std::unique_ptr<T>(static_cast<T*>(entidadeDe(T::staticClass(), k).release()));
    }

  private:
    std::unique_ptr<persistence::TGenericEntity> entidadeDe(const persistence::EntityClass& cls,
                                                            std::size_t k) const;

    persistence::Query* q_;
    std::span<const int> linhas_;
};

// One pending row as the upload's selection read it, with the child rows its packet carries.
// The packet of a row is built from this alone (and from values fixed for the whole run): what
// it was built from is what the mark compares.
class Linha {
  public:
    Linha(const LeituraDoEnvio& leitura, int row) : leitura_(&leitura), row_(row) {}

    const db::Result& r() const noexcept;
    int row() const noexcept { return row_; }

    bool nulo(std::string_view coluna) const;
    std::string texto(std::string_view coluna) const;
    std::int32_t inteiro(std::string_view coluna) const;
    std::int64_t inteiro64(std::string_view coluna) const;
    double numero(std::string_view coluna) const;
    TDateTime dataHora(std::string_view coluna) const;
    // The row as the packet of a selection's row (UtilsJson::qryToJson).
    json::Value json() const;
    // The entity of class T the row holds, as the data access reads a row whole.
    template <class T>
    std::unique_ptr<T> entidade() const {
        return std::unique_ptr<T>(static_cast<T*>(entidadeDe(T::staticClass()).release()));
    }
    // The rows of the child selection `nome` whose parent is this row.
    Filhas filhas(std::string_view nome) const;
    // The row's key as read, its columns joined by "/" (the log's form).
    std::string chave() const;

  private:
    std::unique_ptr<persistence::TGenericEntity> entidadeDe(
        const persistence::EntityClass& cls) const;

    const LeituraDoEnvio* leitura_;
    int row_;
};

// Rows of another table that a packet carries inside each parent's packet (a sale's items, a
// closing's rows), read for all the parents of a selection in one statement.
struct Filho {
    // What the packet asks for with Linha::filhas.
    std::string_view nome = {};
    // The child rows of the parents whose keys are in $1 (an array, in the parents' key type),
    // each parent's rows in the order the packet takes them.
    std::string sql = {};
    // The child selection's column that holds the parent's key.
    std::string_view pai = {};
    // When the parent is marked, its child rows the packet carried are marked too: the SET
    // clause over the child table `tabela`, by its key column `chave` (named so in `sql`).
    std::string_view tabela = {};
    std::string_view chave = {};
    std::string_view marca = {};
    // Or they are deleted: what they recorded goes with the parent once the cloud has it.
    bool apaga = false;
    // Each read of the child selection goes to the log as the data access logs its queries (as
    // declared, the parents' keys rendered in), for a step whose child rows always were read
    // through the data access; a read again for a mark is not logged.
    bool registra = false;
};

// A row of the site whose cloud identifier the packet carries: the selection's row waits while
// the named row has not gone up and will (a stored 0 is "not yet"). `ligacao` relates the named
// row, aliased `nomeado`, to the selection's row, aliased `q` (its columns by their names in
// the selection).
struct Nomeia {
    const Nomeado* nomeado = nullptr;
    std::string ligacao = {};
};

// What the cloud's acceptance of a row writes. None (no `conjunto`, no `apaga`) writes nothing
// on the row itself: its child rows carry the mark, or nothing does and the cloud's own copy,
// compared at the next run, says whether the row goes again.
struct Marca {
    // The SET clause of the row's mark ("vlf_integracaoweb = 'S'"). In a registration its $1 is
    // the cloud's identifier of the row.
    std::string_view conjunto = {};
    // A registration: the SET clause that stores the identifier alone ($1), for a row that
    // changed on its way. The cloud holds the row from then on, and a second registration would
    // make a second one; the change goes up as a change.
    std::string_view identifica = {};
    // The row is deleted instead of updated (what it recorded is gone once the cloud has it).
    bool apaga = false;
    // Columns of the selection whose values, as the row was read again for its mark (what the
    // packet carried), the SET clause takes as its next parameters, after the identifier: a
    // mark that stores what went up (a count).
    std::vector<std::string_view> valores = {};
};

// A key column of the marked table, and the selection's column that reads it (the same name
// when empty).
struct ColunaChave {
    std::string_view coluna = {};
    std::string_view selecao = {};
};

// One upload, declared once.
struct Envio {
    // The table whose rows are marked (plain name), and its key columns.
    std::string_view tabela = {};
    std::vector<ColunaChave> chave = {};
    // The pending rows, with the filter that makes a row pending written here once: the same
    // text selects the rows and, read again by key, decides whether a row still sends what it
    // sent. Its $1..$n are `parametros`; class words are translated.
    std::string selecao = {};
    persistence::SqlParams parametros = {};
    // "order by" over the selection's columns (by their names), when the order matters.
    std::string_view ordem = {};
    // At most this many packets go up in one run of EnviaPendentes (a registration made one
    // per run), in the selection's order; 0 for every pending row. A row whose packet does not
    // build takes no turn, so it cannot hold back the rows after it.
    std::size_t limite = 0;
    // The selection goes to the log as the data access logs its queries (as declared, its
    // values rendered in), for a step whose selection always did.
    bool registraSelecao = false;
    // Once the selection is read, a log line of this text and the count of pending rows, where
    // the step's data access wrote one after its selection.
    std::string_view registraContagem = {};
    // Child rows the packet carries.
    std::vector<Filho> filhos = {};
    // How many rows' child rows one read takes, from the first row whose packet is asked for
    // and not read yet: a step that leaves after a few hundred rows of a long list reads the
    // child rows of those only. 0: every row's at once.
    std::size_t filhosPorLeitura = 0;
    // Site rows the packet names by their cloud identifiers.
    std::vector<Nomeia> nomeia = {};

    // Where the packet goes: a routine/function call, or a REST POST to `recurso`.
    std::string_view rotina = {};
    std::string_view funcao = {};
    std::string_view recurso = {};
    // Before each packet goes, a log line of this text and the packet's, where the step wrote
    // one (a REST call, whose body the client does not log).
    std::string_view registraPacote = {};

    // The packet of one row. Anything it throws (a value that does not convert, one the packet
    // cannot carry) keeps that row pending, logged and reported once; the others go.
    std::function<Pacote(const Linha&)> pacote = {};
    Marca marca = {};
    // A registration: the cloud's identifier of the row, from the reply to its own packet; 0
    // when the reply gives none (nothing is marked; the function logs why).
    std::function<std::int64_t(const RespostaEnvio&, const Linha&)> identificador = {};
    // After a row's mark, in its transaction, with the row as it was read again: what the
    // acceptance also removes or marks. False undoes the row's mark (it stays pending).
    std::function<bool(const Linha&, std::int64_t id)> marcada = {};
};

// A row the cloud accepted: its position in the run, the packet that carried it (its own part
// of the packet, for a packet of several rows), and the identifier the cloud gave it (a
// registration; 0 otherwise).
struct Enviada {
    std::size_t linha = 0;
    const Pacote* pacote = nullptr;
    std::int64_t id = 0;
};

class EnvioEmCurso;

// The reads of one selection (its rows and their child rows), the same for the first read and
// for a read again by key.
class LeituraDoEnvio {
  public:
    LeituraDoEnvio() = default;
    LeituraDoEnvio(LeituraDoEnvio&&) noexcept = default;
    LeituraDoEnvio& operator=(LeituraDoEnvio&&) noexcept = default;

    const db::Result& r() const noexcept { return linhas_.result(); }
    int rows() const noexcept { return linhas_.recordCount(); }
    // The key of row `row` as read, its columns joined by "/".
    std::string chave(int row) const;

  private:
    friend class Linha;
    friend class EnvioEmCurso;

    mutable persistence::Query linhas_;
    int versao_ = -1;                // the marked row's version (its xmin)
    std::vector<int> colunasChave_;  // the key columns, in the declaration's order
    struct LidasDoFilho {
        std::string_view nome;
        mutable persistence::Query q;
        // The rows of each parent, by the parent's key as text.
        std::unordered_map<std::string, std::vector<int>> porPai;
        int chave = -1;   // the child's key column, when its rows are marked with the parent
        int versao = -1;  // the child row's version
        int resumo = -1;  // the digest of the child row as the child selection gives it
        const std::vector<int>* linhasDe(const std::string& pai) const;
    };
    // The child rows of the rows from `de` to before `ate`, read together: one entry per child
    // selection, in the declaration's order.
    struct LidasAte {
        int de = 0;
        int ate = 0;
        std::vector<LidasDoFilho> filhos;
    };
    std::vector<LidasAte> lidas_;
    // The child rows of row `row`'s read; null when they are not read yet.
    const LidasAte* lidasDe(int row) const;
};

// One run of an upload: its selection read, then the rows' packets built, sent and marked by
// the engine. EnviaPendentes is the usual loop over it; a step whose packets hold several rows
// (the sales) drives it itself, and still builds, sends and marks only through it.
class EnvioEmCurso {
  public:
    EnvioEmCurso(service::Tdmp& dmp, const Envio& envio);
    ~EnvioEmCurso();
    EnvioEmCurso(const EnvioEmCurso&) = delete;
    EnvioEmCurso& operator=(const EnvioEmCurso&) = delete;

    // The upload this run declares.
    const Envio& envio() const noexcept;
    std::size_t linhas() const noexcept;
    Linha linha(std::size_t i) const;

    // The packet of row i; none when it cannot be built (the row waits: logged, reported once).
    std::optional<Pacote> pacote(std::size_t i);
    // Sends one packet (a row's, or several rows' joined by the caller).
    RespostaEnvio envia(const Pacote& pacote);
    // Marks the rows the cloud accepted. A row is marked only while it would still send what
    // went up: read again as it now stands, its packet built again and compared with the one
    // sent; a row whose packet was built from what the engine read of it alone (no statement
    // ran) is compared instead by its values and the digests of its child rows as they now
    // stand, and one whose packet holds nothing but the row's own columns by its version. A
    // row that changed on its way is logged and stays pending (a registration keeps the
    // identifier). One transaction for the whole call; the marks of its rows that write nothing
    // else go in one statement. Returns, per element of `aceitas`, whether that row was marked.
    std::vector<bool> marca(std::span<const Enviada> aceitas);
    // The cloud refused row i's packet: the row waits, logged and reported once.
    void recusada(std::size_t i, std::string_view motivo);

  private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};

// The usual upload: every pending row, in the selection's order, as one packet; each row the
// cloud accepted is marked as EnvioEmCurso::marca does. A row whose packet does not build, or
// that the cloud refuses, waits alone and the next row goes. A lost connection or a server's
// failure ends the step as any error does. Returns how many rows were marked.
std::size_t EnviaPendentes(service::Tdmp& dmp, const Envio& envio);
// The same loop over a run whose selection is already read: for a step that tells what its
// selection found before the rows go up.
std::size_t EnviaPendentes(EnvioEmCurso& envios);

// The upload's own mark (its SET clause, or its delete) of the row whose key columns hold
// `chave`, as it now stands: for an operation that confirms by key a row a caller says the
// cloud has. Not for a registration, nor a mark that stores values of what went up. True when
// a row was marked.
bool MarcaPelaChave(service::Tdmp& dmp, const Envio& envio, const persistence::SqlParams& chave);

// What a step does around each packet of the usual loop, where its replies say more than
// accepted or refused, or it logs its sends in words of its own. Each is optional.
struct AoEnviar {
    // Before the row's packet goes.
    std::function<void(const Pacote&)> antes = {};
    // Every reply as it came, a refused one too.
    std::function<void(const RespostaEnvio&)> respondida = {};
    // A reply the cloud did not refuse: the identifier to mark the row with (a registration's
    // $1, which may be 0 where its mark keeps the one stored), or none to leave the row pending
    // (the function logs why). Unset: an accepted reply marks the row, with
    // Envio::identificador's identifier above 0 where the upload declares one.
    std::function<std::optional<std::int64_t>(const RespostaEnvio&, const Linha&)> aceita = {};
    // After the mark of a row its reply marks was tried, whatever came of it.
    std::function<void(const RespostaEnvio&)> depois = {};
};
std::size_t EnviaPendentes(EnvioEmCurso& envios, const AoEnviar& ao);

}  // namespace talvery::sync
