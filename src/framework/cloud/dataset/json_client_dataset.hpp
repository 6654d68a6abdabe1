// TJsonClientDataSet: an in-memory table bound to a cloud routine and function, opened by a
// packet or resource request through its TJsonConnection and filled from the reply's OBJ,
// CAM/DAD, MES and DET. Rows are never written back to the cloud through it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/cloud/dataset/client_dataset.hpp"
#include "framework/cloud/dataset/params.hpp"
#include "json/json.hpp"
#include "platform/http/request.hpp"

namespace talvery::cloud {

class TJsonConnection;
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
    bool EnviarArray = false;                 // kept for clones; the write-back is not built
    TJsonDataSource* DetailSource = nullptr;  // its dataset receives the DET rows
    bool RESTful = false;                     // resource form: "{rotina}", "{rotina}/{id}"
    dataset::Field* ChavePrimaria = nullptr;  // a field of this dataset; selects the resource form
    bool EnviarNull = false;                  // getDataJSON writes null for null and empty fields
    bool InicializarCampos = true;            // Append and Insert give the fields initial values
    int Timeout = 0;                          // kept for clones; Open does not apply it
    TOnDadosCarregados OnDadosCarregados;
    TOnAntesCarregarDados OnAntesCarregarDados;

    // The text of the last reply.
    const std::string& Retorno() const { return Retorno_; }

    // ---- The table, with this class's guards and initial values ----
    // Creates the table once for the object's life; later calls do nothing.
    void CreateDataSet();
    void Append();
    void Insert();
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

    // A new dataset with this one's fields (calculated ones as data), settings and, with
    // `Dados`, its visible rows. The caller owns it.
    std::unique_ptr<TJsonClientDataSet> Clone(bool Dados);
    void CopyRow(TJsonClientDataSet& Destino, bool Verificar);
    void CopyRows(TJsonClientDataSet& Destino, bool Verificar, bool Limpar);

    // The bytes of the file in standard Base64, lines of 76 characters each followed by CR LF,
    // a shorter last line by nothing. A file that cannot be read throws talvery::Error.
    static std::string EncodeStreamToBase64(const std::string& Filename);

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
    // and empty.
    void Open(bool UsaPacote = false, http::Method Metodo = http::Method::Get);
    // Open that says whether it worked: Retorno() is cleared first, and the call is a success
    // only when the client reported one and the reply is the cloud's JSON object with RET 0 or
    // none (RetornoSucesso). On failure Retorno() stays empty and the dataset open and empty, so
    // a refused reply is never taken for an empty list.
    bool AbrirComSucesso(bool UsaPacote = false, http::Method Metodo = http::Method::Get);

    // The current record as a JSON object: camel keys with `Converter`, upper-case without.
    void getDataJSON(json::Value& JSONObject, bool Converter);
    std::string getDataJSON(bool Converter);
    // Every visible record, then the detail dataset's rows as one nested array.
    void getJSON(json::Value& JSONArray, bool Converter);
    std::string getJSON(bool Converter);

  private:
    friend struct TJsonClientDataSetTestAccess;

    // The table created, and open again (empty) when it was closed.
    void garantirTabela();
    void inicializarCampos(bool inserindo);
    void preencherRegistro(const json::Value& objeto, TJsonClientDataSet& alvo);
    json::Value corpoPacote(bool UsaPacote) const;
    // The request of Open; loads the reply when the client reported success and, with
    // `exigirSucesso`, the reply passes RetornoSucesso. True when it loaded.
    bool abrir(bool UsaPacote, http::Method Metodo, bool exigirSucesso);
    void montarRequisicaoRecurso(http::Request& req, bool UsaPacote, http::Method Metodo) const;

    bool FIsCreated = false;
    std::string Retorno_;
    std::int64_t QtdInteracaoEof = 0;
};

}  // namespace talvery::cloud
