// TJsonClientDataSet as a table: creation once, the guards on empty tables, the initial values of
// new records, records appended or edited from JSON, the loop guard on Eof and the Loop walk,
// cloning, row copies and transfers, and the Base64 file routines.
#include "framework/cloud/dataset/json_client_dataset.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "core/datetime.hpp"
#include "core/error.hpp"
#include "core/text.hpp"
#include "framework/cloud/envelope.hpp"

namespace talvery::cloud {

using dataset::Cell;
using dataset::Field;
using dataset::FieldType;

namespace {

// A character's position is its six-bit value ('A' is 0, '/' is 63). Encoding indexes this string
// and decoding searches it, so its order must not change.
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Three bytes and four characters both make 24 bits, the unit in which both Base64 routines work.
constexpr std::size_t kBase64GroupBytes = 3;
constexpr std::size_t kBase64GroupChars = 4;
constexpr unsigned kSixBits = 0x3F;
constexpr unsigned kBitsPerByte = 8;
constexpr unsigned kBitsPerChar = 6;
constexpr std::string_view kCrLf = "\r\n";
constexpr char kBase64Pad = '=';
constexpr unsigned kByteMask = 0xFF;
constexpr int kNotBase64 = -1;

// The search is case-sensitive, as 'A' (0) and 'a' (26) differ. '=' is not in the alphabet, so the
// decoder handles padding before calling this.
int base64Value(char c) {
    const std::size_t at = kBase64Alphabet.find(c);
    return at == std::string_view::npos ? kNotBase64 : static_cast<int>(at);
}

// The member pointer names the JSON kind the caller accepts. Text that does not parse and text of
// another kind fail with the same message.
json::Value parsedOrFail(std::string_view text, bool (json::Value::*isKind)() const) {
    std::optional<json::Value> v = json::tryParse(text);
    if (!v || !((*v).*isKind)()) throw Error(std::string(kMsgPacoteInvalido));
    return std::move(*v);
}

// Only the first "%s" is replaced; a pattern without one comes back unchanged.
std::string replaceName(std::string_view pattern, const std::string& name) {
    std::string out(pattern);
    if (auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, name);
    return out;
}

}  // namespace

// ---- TParams ----

TParam& TParams::Add(std::string name, FieldType type, Cell value) {
    // The value is converted before the list is touched, so a refused value adds no parameter.
    auto c = dataset::coerceCell(type, value);
    if (!c) {
        throw dataset::FieldConversionError("'" + dataset::cellToText(FieldType::String, value) +
                                            "' is not a valid value for parameter '" + name + "'");
    }
    items_.push_back(TParam{std::move(name), type, std::move(*c)});
    return items_.back();
}

// Case matters here, unlike in FindParam. With duplicate names both return the first one added,
// and nullptr when none matches.
const TParam* TParams::FindExact(std::string_view name) const {
    for (const auto& p : items_) {
        if (p.Name == name) return &p;
    }
    return nullptr;
}

TParam* TParams::FindParam(std::string_view name) {
    for (auto& p : items_) {
        if (text::equalsIgnoreCase(p.Name, name)) return &p;
    }
    return nullptr;
}

// ---- Life cycle ----

TJsonClientDataSet::TJsonClientDataSet(std::string name) : ClientDataSet(std::move(name)) {}
TJsonClientDataSet::~TJsonClientDataSet() = default;

// The flag stays set when the table is closed later, so a second call does not reopen it;
// garantirTabela does that. A table that is already active is only marked as created.
void TJsonClientDataSet::CreateDataSet() {
    if (FIsCreated) return;
    if (!Active()) ClientDataSet::CreateDataSet();
    FIsCreated = true;
}

void TJsonClientDataSet::garantirTabela() {
    CreateDataSet();
    // Reached with a closed table when it was created earlier and closed since, because
    // CreateDataSet then returns at once.
    if (!Active()) ClientDataSet::Open();
}

// ---- Guards ----

void TJsonClientDataSet::First() {
    if (!IsEmpty()) ClientDataSet::First();
}

void TJsonClientDataSet::Delete() {
    if (!IsEmpty()) ClientDataSet::Delete();
}

bool TJsonClientDataSet::Locate(std::string_view KeyFields, const std::vector<Cell>& KeyValues,
                                dataset::LocateOptions Options) {
    if (IsEmpty()) return false;
    return ClientDataSet::Locate(KeyFields, KeyValues, Options);
}

void TJsonClientDataSet::EmptyDataSet() {
    // With the filter on, the emptiness test and the removal would miss hidden rows, so it is
    // switched off first. Its former state is put back on success and on failure alike.
    const bool filtrado = Filtered();
    dataset::ViewsSuspended suspended(*this);
    SetFiltered(false);
    try {
        if (!IsEmpty()) ClientDataSet::EmptyDataSet();
    } catch (...) {
        SetFiltered(filtrado);
        throw;
    }
    SetFiltered(filtrado);
}

bool TJsonClientDataSet::Eof() {
    // The test comes before the read, and the count is reset before throwing so that a later loop
    // starts from zero. The counter is 64-bit because it has to pass the limit, which is the
    // largest 32-bit signed value.
    if (QtdInteracaoEof > kMaxLeiturasEofFalsas) {
        QtdInteracaoEof = 0;
        throw Error(replaceName(kMsgLoopInfinito, Name));
    }
    const bool fim = ClientDataSet::Eof();
    if (fim) {
        QtdInteracaoEof = 0;
    } else {
        // Counts false answers in a row, whichever loop asked for them; a true answer starts the
        // count again.
        ++QtdInteracaoEof;
    }
    return fim;
}

TJsonClientDataSet::TBookmark TJsonClientDataSet::Loop() {
    DisableControls();
    // The place must be read before First moves the cursor. Each call needs a matching
    // Loop(Marcador), which enables the controls again.
    const TBookmark marcador = RecNo();
    First();
    return marcador;
}

void TJsonClientDataSet::Loop(TBookmark Marcador) {
    // The place is a number, not a record's identity. With place 5 and one of five rows deleted
    // during the walk, 5 exceeds the count of 4 and the cursor stays where the walk left it.
    if (Marcador != 0 && Marcador <= RecordCount()) SetRecNo(Marcador);
    EnableControls();
}

// ---- New records ----

void TJsonClientDataSet::Append() {
    // The table must exist and be open before a record can be added. The new record is left
    // unposted, with its initial values already set for the caller to overwrite.
    garantirTabela();
    ClientDataSet::Append();
    if (InicializarCampos) inicializarCampos(false);
}

void TJsonClientDataSet::Insert() {
    garantirTabela();
    ClientDataSet::Insert();
    // A new master record starts without detail rows, so those of the previous one are removed,
    // filtered ones included. Append leaves the detail dataset alone.
    if (DetailSource && DetailSource->DataSet) DetailSource->DataSet->EmptyDataSet();
    if (InicializarCampos) inicializarCampos(true);
}

void TJsonClientDataSet::Append(std::string_view JSON) {
    // The text is parsed before any record is added, but each element's kind is checked only at
    // its turn: records added before an element that is not an object remain. An empty array adds
    // nothing.
    const json::Value registros = parsedOrFail(JSON, &json::Value::isArray);
    for (std::size_t i = 0; i < registros.size(); ++i) {
        const json::Value& objeto = registros.at(i);
        if (!objeto.isObject()) throw Error(std::string(kMsgPacoteInvalido));
        // Gives the initial values first, so a field with no key in the object keeps them.
        Append();
        for (const auto& par : objeto.members()) {
            Field* campo = FindField(par.name);
            if (!campo) continue;
            const std::string texto = par.value.text();
            // SetAsString would store an empty text in a String field, so Clear is used to make it
            // null. For numeric, boolean and date fields the conversion of an empty text already
            // gives null.
            if (texto.empty() && campo->DataType() == FieldType::String) {
                campo->Clear();
            } else {
                campo->SetAsString(texto);
            }
        }
    }
}

void TJsonClientDataSet::Edit(std::string_view JSON) {
    // Parsing comes before the edit state, so invalid text leaves the record and the state as they
    // were.
    const json::Value objeto = parsedOrFail(JSON, &json::Value::isObject);
    ClientDataSet::Edit();
    std::vector<std::string> naoLidas;
    for (const auto& par : objeto.members()) {
        PreencherCampo(LocalizarCampo(par.name), par.value, &naoLidas);
    }
    Post();
    RegistraNaoLidas(naoLidas);
}

void TJsonClientDataSet::Edit(std::string_view Chave, std::string_view ChaveValor,
                              const json::Value* JSONObject) {
    // An empty dataset returns before the arguments are checked, so missing ones raise an error
    // only when there are rows.
    if (IsEmpty()) return;
    if (Chave.empty()) throw Error(std::string(kMsgEditSemChave));
    if (ChaveValor.empty()) throw Error(std::string(kMsgEditSemValorChave));
    if (!JSONObject || !JSONObject->isObject() || JSONObject->empty()) {
        throw Error(std::string(kMsgEditSemObjeto));
    }
    dataset::ViewsSuspended suspended(*this);
    dataset::LocateOptions parcial;
    // A prefix is enough to match: searching for "1" stops at a row holding "10" if that row comes
    // before the one holding "1".
    parcial.partialKey = true;
    if (!ClientDataSet::Locate(Chave, Cell(std::string(ChaveValor)), parcial)) return;
    ClientDataSet::Edit();
    for (const auto& par : JSONObject->members()) {
        // Here an empty text is stored as such in a String field, not turned into null as
        // Append(JSON) does.
        if (Field* campo = FindField(par.name)) campo->SetAsString(par.value.text());
    }
    Post();
}

// Gives the pending record its starting values. `inserindo` tells Insert from Append: a String
// field starts as an empty text in the first and as null in the second, while float fields start
// at 0 in both.
void TJsonClientDataSet::inicializarCampos(bool inserindo) {
    // Read once, so all date fields of the record get the same instant.
    const double agora = localNowDays();
    for (std::size_t i = 0; i < FieldCount(); ++i) {
        Field& f = Fields(i);
        switch (f.DataType()) {
            case FieldType::String:
                if (inserindo) {
                    f.SetEmpty();
                } else {
                    f.Clear();
                }
                break;
            case FieldType::WideMemo:
                // Null rather than SetEmpty, which would store an empty text.
                f.Clear();
                break;
            case FieldType::Boolean:
                f.SetAsBoolean(false);
                break;
            case FieldType::Float:
            case FieldType::Currency:
            case FieldType::Extended:
            case FieldType::Single:
                if (inserindo) {
                    f.SetEmpty();
                } else {
                    f.SetAsFloat(0);
                }
                break;
            case FieldType::Date:
            case FieldType::DateTime:
                f.SetAsDateTime(agora);
                break;
            // Integer, LargeInt, Bcd and Time fields start at 0, Memo and Blob as empty text. Time
            // does not receive the current time.
            default:
                f.SetEmpty();
                break;
        }
    }
}

// ---- Clone and copies ----

std::unique_ptr<TJsonClientDataSet> TJsonClientDataSet::Clone(bool Dados) {
    auto clone = std::make_unique<TJsonClientDataSet>();
    for (std::size_t i = 0; i < FieldCount(); ++i) {
        const dataset::FieldDef& src = Fields(i).Def();
        // Only the four members below are copied; kind, tag and jsonText keep their defaults,
        // which is how a calculated field becomes a stored one.
        dataset::FieldDef def;
        def.name = src.name;
        def.type = src.type;
        def.size = src.size;
        def.required = src.required;
        clone->AddField(std::move(def));
    }
    // The connection and the detail source are pointers, so the clone shares them with this
    // dataset. A new setting of the class needs its own line here to reach a clone.
    clone->JsonConnection = JsonConnection;
    clone->Funcao = Funcao;
    clone->Rotina = Rotina;
    clone->EnviarArray = EnviarArray;
    clone->DetailSource = DetailSource;
    clone->Pacote = Pacote;
    clone->RESTful = RESTful;
    clone->InicializarCampos = InicializarCampos;
    clone->CreateDataSet();
    // The key must point to the clone's own field, found by name; the source's pointer would read
    // the source's current record. The fields therefore have to be added before this.
    if (ChavePrimaria) clone->ChavePrimaria = clone->FindField(ChavePrimaria->FieldName());
    if (Dados) CopyRows(*clone, true, false);
    return clone;
}

void TJsonClientDataSet::CopyRow(TJsonClientDataSet& Destino, bool Verificar) {
    if (Verificar && IsEmpty()) return;
    // Fields that exist only in the target keep the initial values given by Append. The others are
    // matched by name and may differ in type, in which case SetValue converts the value or throws
    // before the record is posted.
    Destino.Append();
    for (std::size_t i = 0; i < FieldCount(); ++i) {
        const Field& src = Fields(i);
        if (Field* dst = Destino.FindField(src.FieldName())) dst->SetValue(src.Value());
    }
    Destino.Post();
}

void TJsonClientDataSet::CopyRows(TJsonClientDataSet& Destino, bool Verificar, bool Limpar) {
    // With `Verificar`, an empty source returns before the target is cleared, so the target's rows
    // survive even with `Limpar`.
    if (Verificar && IsEmpty()) return;
    if (Limpar) Destino.EmptyDataSet();
    dataset::ViewsSuspended suspendedSource(*this);
    dataset::ViewsSuspended suspendedTarget(Destino);
    const std::size_t registro = RecNo();
    // Puts the source back on the record it was at, after a full walk or a failure. Nothing is
    // moved when there was no current record, when at most one row exists or when the cursor is
    // already there.
    auto restore = [&] {
        if (RecordCount() > 1 && registro != 0 && registro != RecNo()) SetRecNo(registro);
    };
    try {
        First();
        while (!Eof()) {
            CopyRow(Destino, true);
            Next();
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TJsonClientDataSet::TransferRow(TJsonClientDataSet& Destino) {
    // The copy comes first, so a failed conversion leaves the source record in place. On an empty
    // dataset both calls do nothing.
    CopyRow(Destino, true);
    Delete();
}

void TJsonClientDataSet::TransferRows(TJsonClientDataSet& Destino) {
    // No row is deleted until every visible one has been copied.
    CopyRows(Destino, true, false);
    if (!Filtered()) {
        EmptyDataSet();
        return;
    }
    // EmptyDataSet would also remove the hidden rows, which were not copied. Deleting the first
    // visible row until none is left keeps them: with 3 of 10 rows visible, 7 remain.
    dataset::ViewsSuspended suspended(*this);
    while (!IsEmpty()) {
        First();
        Delete();
    }
}

// ---- JSON values ----

std::optional<json::Value> TJsonClientDataSet::GetJsonValue(std::string_view Key,
                                                            std::string_view Retorno) {
    std::optional<json::Value> objeto = json::tryParse(Retorno);
    if (!objeto || !objeto->isObject()) return std::nullopt;
    const json::Value* valor = objeto->find(Key);
    if (!valor) return std::nullopt;
    // Returned by copy because `valor` points into the local `objeto`.
    return *valor;
}

// ---- Base64 ----

std::string TJsonClientDataSet::EncodeStreamToBase64(const std::string& Filename) {
    std::ifstream in(Filename, std::ios::binary);
    if (!in) {
        throw Error("Cannot open file \"" + Filename + "\". " + std::strerror(errno));
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Error("Cannot read file \"" + Filename + "\".");

    std::string out;
    // Rounds up to whole groups, then adds the line breaks: 100 bytes make 34 groups, 136
    // characters, and one full line adds 2, giving 138.
    const std::size_t encoded =
        (bytes.size() + kBase64GroupBytes - 1) / kBase64GroupBytes * kBase64GroupChars;
    out.reserve(encoded + encoded / kBase64LineLength * kCrLf.size());
    std::size_t lineChars = 0;
    auto put = [&](char c) {
        out += c;
        // The break follows a full line at once, even the last: 57 bytes give 76 characters and
        // then CR LF.
        if (++lineChars == kBase64LineLength) {
            out += kCrLf;
            lineChars = 0;
        }
    };
    for (std::size_t i = 0; i < bytes.size(); i += kBase64GroupBytes) {
        const std::size_t n = std::min(kBase64GroupBytes, bytes.size() - i);
        unsigned group = 0;
        // Always shifts three times, so a short last group is filled with zero bits and its first
        // byte stays on top. The single byte "M" (0x4D) becomes 0x4D0000 and is written "TQ==".
        for (std::size_t k = 0; k < kBase64GroupBytes; ++k) {
            group <<= kBitsPerByte;
            // The cast keeps bytes from 0x80 up from being sign-extended over the rest of the
            // group.
            if (k < n) group |= static_cast<unsigned char>(bytes[i + k]);
        }
        put(kBase64Alphabet[(group >> (3 * kBitsPerChar)) & kSixBits]);
        put(kBase64Alphabet[(group >> (2 * kBitsPerChar)) & kSixBits]);
        put(n > 1 ? kBase64Alphabet[(group >> kBitsPerChar) & kSixBits] : '=');
        put(n > 2 ? kBase64Alphabet[group & kSixBits] : '=');
    }
    return out;
}

void TJsonClientDataSet::Decode64StringToStream(std::string_view Input, const std::string& Caminho) {
    // Everything is decoded in memory before the file is opened, so invalid text leaves an
    // existing file untouched.
    std::string bytes;
    bytes.reserve(Input.size() / kBase64GroupChars * kBase64GroupBytes);
    unsigned group = 0;
    std::size_t chars = 0;
    bool fim = false;  // padding seen: only padding and line breaks may follow
    for (const char c : Input) {
        if (c == '\r' || c == '\n') continue;
        if (c == kBase64Pad) {
            // Padding adds no bits and may be absent: "TQ" and "TQ==" decode alike.
            fim = true;
            continue;
        }
        const int v = base64Value(c);
        if (v == kNotBase64 || fim) throw Error(std::string(kMsgBase64Invalido));
        group = (group << kBitsPerChar) | static_cast<unsigned>(v);
        if (++chars == kBase64GroupChars) {
            // Takes the bytes from the top of the 24 bits down, with shifts of 16, 8 and 0: "TWFu"
            // gives "Man".
            for (int k = 2; k >= 0; --k) {
                bytes += static_cast<char>((group >> (k * kBitsPerByte)) & kByteMask);
            }
            group = 0;
            chars = 0;
        }
    }
    // A last group of 2 or 3 characters holds 1 or 2 bytes; a single character holds none.
    if (chars == 1) throw Error(std::string(kMsgBase64Invalido));
    if (chars > 1) {
        // Moves the bits to the top of the 24, as if the missing characters were zero. "TQ" is
        // 0x4D0, shifted by 12 to 0x4D0000, and the loop takes one byte, "M".
        group <<= (kBase64GroupChars - chars) * kBitsPerChar;
        for (std::size_t k = 0; k + 1 < chars; ++k) {
            bytes += static_cast<char>((group >> ((2 - k) * kBitsPerByte)) & kByteMask);
        }
    }

    std::ofstream out(Caminho, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw Error("Cannot create file \"" + Caminho + "\". " + std::strerror(errno));
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a failure of that last write is seen by the check
    // below; the destructor would not report it.
    out.close();
    if (!out) throw Error("Cannot write file \"" + Caminho + "\".");
}

}  // namespace talvery::cloud
