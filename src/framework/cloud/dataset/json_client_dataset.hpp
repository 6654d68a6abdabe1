// TJsonClientDataSet: an in-memory table bound to a cloud routine and function, opened by a
// packet or resource request through its TJsonConnection and filled from the reply's OBJ,
// CAM/DAD, MES and DET, and written back to it (ApplyUpdates, ApplyUpdatesAll, Remove).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/cloud/dataset/client_dataset.hpp"
#include "framework/cloud/dataset/params.hpp"
#include "framework/cloud/json_connection.hpp"
#include "json/json.hpp"
#include "platform/http/request.hpp"

namespace talvery::cloud {

class TJsonClientDataSet;

// A data source with nothing of its own: it names the dataset that receives detail rows.
struct TJsonDataSource {
    TJsonClientDataSet* DataSet = nullptr;
};

using TOnDadosCarregados = std::function<void(bool& First)>;
using TOnAntesCarregarDados = std::function<void()>;

// Reads of Eof answering false in a row beyond this count are taken for a loop that never ends.
inline constexpr std::int64_t kMaxLeiturasEofFalsas = 2'147'483'647;

inline constexpr std::string_view kMsgLoopInfinito =
    "Loop infinito detectado em %s. Entre em contato com o suporte.";
inline constexpr std::string_view kMsgPacoteJsonVazio = "Pacote JSON vazio";
// LoadFromDataJson's message for an empty text, with its full stop.
inline constexpr std::string_view kMsgDadosJsonVazio = "Pacote JSON vazio.";
inline constexpr std::string_view kMsgSemRotina =
    "Não existe rotina configurada para o componente ";
inline constexpr std::string_view kMsgSemFuncao =
    "Não existe função configurada para o componente ";
inline constexpr std::string_view kMsgSemCampos = "Não existem campos definidos para o componente ";
inline constexpr std::string_view kMsgDataSetSemJsonConnection =
    "Não existe JsonConnection configurada para o componente ";
inline constexpr std::string_view kMsgEditSemChave = "A Chave de pesquisa não foi informada.";
inline constexpr std::string_view kMsgEditSemValorChave =
    "O valor da chave de pesquisa não foi informaodo.";
inline constexpr std::string_view kMsgEditSemObjeto =
    "JSONObject com os campos e informações a serem editadas não foi informado.";
inline constexpr std::string_view kMsgBase64Invalido = "Texto Base64 inválido.";
inline constexpr std::string_view kMsgApenasRestful = "Apenas RESTful suportado.";
inline constexpr std::string_view kMsgGravacaoSemRotina = "Não há rotina configurada";
inline constexpr std::string_view kMsgGravacaoSemJsonConnection = "Não há JSONConnection configurado";
// A resource-form delete addresses the record by its key; without one there is none to address.
inline constexpr std::string_view kMsgSemChavePrimaria =
    "Não existe chave primária configurada para o componente ";
// The function of the packet-form delete.
inline constexpr std::string_view kFuncaoExcluir = "EXCLUIR";

// Base64 lines of the files embedded in packets: 76 characters, each full line ended by CR LF.
inline constexpr std::size_t kBase64LineLength = 76;

class TJsonClientDataSet : public dataset::ClientDataSet {
  public:
    explicit TJsonClientDataSet(std::string name = {});
    ~TJsonClientDataSet() override;

    // ---- Design-time settings ----
    TParams Params;                             // sent by Open when no packet is used
    std::string Rotina;                         // routine part of every request
    std::string Funcao;                         // function part of the request
    TJsonConnection* JsonConnection = nullptr;  // referenced, not owned
    std::string Pacote;                       // JSON object text sent instead of Params on request
    bool EnviarArray = false;                 // ApplyUpdates sends the one record in an array
    TJsonDataSource* DetailSource = nullptr;  // its dataset receives the DET rows
    bool RESTful = false;                     // resource form: "{rotina}", "{rotina}/{id}"
    dataset::Field* ChavePrimaria = nullptr;  // a field of this dataset; selects the resource form
    bool EnviarNull = false;                  // getDataJSON writes null for null and empty fields
    bool InicializarCampos = true;            // Append and Insert give the fields initial values
    int Timeout = 0;  // ms, the asynchronous open's request; 0 leaves the client's
    TOnDadosCarregados OnDadosCarregados;
    TOnAntesCarregarDados OnAntesCarregarDados;

    // The text of the last reply; the opens also return their own.
    const std::string& Retorno() const { return Retorno_; }
    // Asynchronous opens sent and not yet completed.
    int RequisicoesEmAndamento() const { return RequisicoesEmAndamento_.load(); }

    // ---- The table, with this class's guards and initial values ----
    // Creates the table once for the object's life; later calls do nothing.
    void CreateDataSet();
    void Append();
    // One record per object of the JSON array text, each value's text set into the field of
    // the key's name (no camel-case fallback); an empty text clears a text field. The records
    // are not posted by this call: each is posted by the next append, the last by the caller.
    void Append(std::string_view JSON);
    void Insert();
    // The current record edited from one JSON object text (LocalizarCampo, PreencherCampo) and
    // posted.
    void Edit(std::string_view JSON);
    // On a non-empty dataset: the first record whose field `Chave` starts with `ChaveValor`
    // gets the text of each pair of `JSONObject` whose name is a field, and is posted; nothing
    // changes when no record matches. The object stays the caller's.
    void Edit(std::string_view Chave, std::string_view ChaveValor, const json::Value* JSONObject);
    void First();
    void Delete();
    using ClientDataSet::Locate;
    bool Locate(std::string_view KeyFields, const std::vector<dataset::Cell>& KeyValues,
                dataset::LocateOptions Options = {}) override;
    // Removes every row, the filtered-out ones too; the filter switch is restored afterwards.
    void EmptyDataSet();
    // End of data with the loop guard: past kMaxLeiturasEofFalsas false answers in a row the
    // read fails with "Loop infinito detectado em <Name>. ...".
    bool Eof();

    // A walk over every record: reading Loop suspends view notification, gives the current
    // record's place and moves to the first; writing that place back returns to it (when it is
    // still a record) and resumes notification. The place is the record number, 0 for none.
    using TBookmark = std::size_t;
    TBookmark Loop();
    void Loop(TBookmark Marcador);

    // A new dataset with this one's fields (calculated ones as data), settings and, with
    // `Dados`, its visible rows. The caller owns it.
    std::unique_ptr<TJsonClientDataSet> Clone(bool Dados);
    void CopyRow(TJsonClientDataSet& Destino, bool Verificar);
    void CopyRows(TJsonClientDataSet& Destino, bool Verificar, bool Limpar);
    // The current record copied into `Destino` and deleted here.
    void TransferRow(TJsonClientDataSet& Destino);
    // The visible records copied into `Destino` and deleted here (every row when not filtered).
    void TransferRows(TJsonClientDataSet& Destino);

    // The bytes of the file in standard Base64, lines of 76 characters each followed by CR LF,
    // a shorter last line by nothing. A file that cannot be read throws talvery::Error.
    static std::string EncodeStreamToBase64(const std::string& Filename);
    // Decodes the Base64 text (line breaks ignored) into the file `Caminho`, replacing it.
    // Another character outside the alphabet, or a file that cannot be written, throws.
    static void Decode64StringToStream(std::string_view Input, const std::string& Caminho);
    // A copy of the value under `Key` of the JSON object text `Retorno`; nullopt when the text is
    // not a JSON object or has no such member.
    static std::optional<json::Value> GetJsonValue(std::string_view Key, std::string_view Retorno);

    // ---- Loading a reply packet ----
    void LoadFromJson(std::string_view JSON, bool LimparJCDS);
    // Loads the packet held by member `Tag`; a packet without it leaves the dataset untouched.
    void LoadFromJSONByTag(std::string_view JSONPacote, std::string_view Tag, bool LimparJCDS);
    // The same with the packet text passed by reference.
    void PLoadFromJSONByTag(const std::string& JSONPacote, std::string_view Tag, bool LimparJCDS);
    // Loads the text of an OBJ value as the packet {"RET":"0","OBJ":<JSON>}. An empty text
    // fails with "Pacote JSON vazio." and leaves the dataset as it was.
    void LoadFromDataJson(std::string_view JSON, bool LimparJCDS);
    // A JSON number as itself; any other value's text with every "." removed, read with the
    // process-wide decimal separator; 0 when it does not read.
    static double ConverteStrToNumero(const json::Value& Valor);
    void CarregarPacoteTexto(std::string_view Texto, bool MoverParaPrimeiro);
    // The loader. Takes the packet (nullopt: "O pacote JSON é inválido.").
    void CarregarPacote(std::optional<json::Value> Pacote, bool MoverParaPrimeiro);
    // The field a JSON key fills: by name ignoring case, else (no "_" in the key) by its snake
    // form. `Alvo` is this dataset when null.
    dataset::Field* LocalizarCampo(std::string_view Chave, TJsonClientDataSet* Alvo = nullptr);
    // Sets the field from a JSON value by the field's type; nothing without a field.
    static void PreencherCampo(dataset::Field* Campo, const json::Value& Valor);

    // ---- Requests ----
    // Asks the cloud for the rows and loads the reply. Packet form: POST "{rotina}/{funcao}" with
    // Pacote (UsaPacote) or Params. Resource form (RESTful or ChavePrimaria): `Metodo` on
    // "{rotina}", "{rotina}/{id}" or "{rotina}/{funcao}". A failed call leaves the dataset open
    // and empty. Returns the reply text of this call (empty when there is none; in the resource
    // form only when the call succeeded).
    std::string Open(bool UsaPacote = false, http::Method Metodo = http::Method::Get);
    // Open that says whether it worked: Retorno() is cleared first, and the call is a success
    // only when the client reported one and the reply is the cloud's JSON object with RET 0 or
    // none (RetornoSucesso). Returns the reply text on success, nullopt otherwise; on failure
    // Retorno() stays empty and the dataset open and empty, so a refused reply is never taken
    // for an empty list.
    std::optional<std::string> AbrirComSucesso(bool UsaPacote = false,
                                               http::Method Metodo = http::Method::Get);

    // The current record as a JSON object: camel keys with `Converter`, upper-case without.
    void getDataJSON(json::Value& JSONObject, bool Converter);
    std::string getDataJSON(bool Converter);
    // Every visible record, then the detail dataset's rows as one nested array.
    void getJSON(json::Value& JSONArray, bool Converter);
    std::string getJSON(bool Converter);
    // {"RET":0,"CAM":[every field name in upper case],"DAD":[one row per record]}.
    json::Value GetRetorno();
    // Adds "CAM" (`Campos`, or every field name) and "DAD" to `JSONObject`, from a copy of the
    // rows filtered by `Filtro` when given: with `getData` one row, the copy's current record,
    // else every row. An integer 0 is written null.
    void getCAMDAD(json::Value& JSONObject, const std::vector<std::string>& Campos, bool getData,
                   const std::string& Filtro);
    std::string getCAMDAD(const std::vector<std::string>& Campos, bool getData,
                          const std::string& Filtro);

    // ---- Writing back ----
    // Every write is judged by RetornoAceito: the reply is loaded, and the call reported true,
    // only when the cloud accepted it; otherwise the rows stay as they were.
    // The current record (with the detail rows, or in an array with EnviarArray): with a
    // ChavePrimaria POST "{rotina}" for key 0, PUT "{rotina}/{id}" otherwise; without one the
    // packet form with the function `pFuncao`. The accepted reply is added to the rows.
    bool ApplyUpdates(const std::string& pFuncao);
    // Every record (getJSON, upper-case keys): with a ChavePrimaria POST "{rotina}", else the
    // packet form with `pFuncao`. The accepted reply is added to the rows.
    bool ApplyUpdatesAll(const std::string& pFuncao);
    // Deletes the current record in the cloud: DELETE "{rotina}/{id}" with a ChavePrimaria, else
    // the record in the packet form with "EXCLUIR". With `Refresh`, an accepted delete reopens.
    void Remove(bool Refresh);

    // ---- Asynchronous requests (resource form only) ----
    // A call may outlive its dataset harmlessly: a dataset destroyed (on the main thread) before
    // the completion runs, or by one of the caller's functions the completion calls, is left
    // alone: the completion touches it no more and calls none of the caller's functions after.
    // Open on the client's worker thread: `Metodo` on "{rotina}/{chave_primaria}", "{rotina}" or
    // "{rotina}/{funcao}" with the Params; the completion (on the main thread) loads a 2xx
    // reply and then calls `AoCompletar` when the call succeeded.
    ChamadaAssincrona OpenAsync(std::function<void()> AoCompletar,
                                http::Method Metodo = http::Method::Get);
    // DELETE "{rotina}/{id}" on the worker thread; the completion calls `AposExcluir` and, with
    // `Refresh` and an accepted 2xx reply, runs OpenAsync with `AposConsultar`.
    ChamadaAssincrona RemoveAsync(bool Refresh, std::function<void()> AposExcluir,
                                  std::function<void()> AposConsultar);

  private:
    friend struct TJsonClientDataSetTestAccess;

    // The table created, and open again (empty) when it was closed.
    void garantirTabela();
    void inicializarCampos(bool inserindo);
    void preencherRegistro(const json::Value& objeto, TJsonClientDataSet& alvo);
    json::Value corpoPacote(bool UsaPacote) const;
    // The request of Open; `resposta` gets the reply text of the call (as Open returns it), which
    // is loaded when the client reported success and, with `exigirSucesso`, the reply passes
    // RetornoSucesso. True when it loaded.
    bool abrir(bool UsaPacote, http::Method Metodo, bool exigirSucesso, std::string& resposta);
    void montarRequisicaoRecurso(http::Request& req, bool UsaPacote, http::Method Metodo) const;
    // The query (GET) or the body (other methods) of a resource-form request.
    void preencherRecurso(http::Request& req, bool UsaPacote, http::Method Metodo) const;
    // Closes, creates, checks Rotina, fields and JsonConnection (and Funcao when asked), then
    // opens and empties this dataset and its detail dataset.
    void prepararAbertura(bool exigirFuncao);
    // The client of a write; "Não há JSONConnection configurado" without one.
    TJsonConnection& conexaoGravacao() const;
    // The DELETE "{rotina}/{id}" request of the current record.
    http::Request requisicaoExclusao() const;
    // Loads an accepted reply of a write without emptying the rows first.
    bool concluirGravacao(bool sucesso);

    bool FIsCreated = false;
    std::string Retorno_;
    std::int64_t QtdInteracaoEof = 0;
    std::atomic<int> RequisicoesEmAndamento_{0};
    // Expires with the dataset; the asynchronous completions hold it weakly to know they came
    // too late.
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace talvery::cloud
