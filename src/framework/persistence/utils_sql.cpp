// Class-word translation of statements, word by word.
#include "framework/persistence/utils_sql.hpp"

#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "core/text.hpp"
#include "framework/persistence/local_context.hpp"

namespace talvery::persistence {

namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '\'';
constexpr std::string_view kUnitPrefix = "uc";
constexpr std::string_view kPlainSuffix = "  ";
constexpr std::string_view kCommaSuffix = ", ";

// "T" and a capital, then letters and digits with at least one lower-case letter: TCidade,
// TFuncionarioPrazo. SQL words (TRUE, TABLE, Then) do not look so.
bool looksLikeClassWord(std::string_view word) {
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (word.size() < 3 || word[0] != 'T' || !upper(word[1])) return false;
    bool anyLower = false;
    for (const char c : word.substr(2)) {
        if (!upper(c) && !lower(c) && !digit(c)) return false;
        anyLower = anyLower || lower(c);
    }
    return anyLower;
}

// Warnings about unregistered class words given on this thread: a translation that gave
// one is not remembered, so the next run of that text warns again.
thread_local std::size_t avisosClasse = 0;

// Statement texts already translated, by registry, registry version, form and text. The
// steps run a few hundred fixed texts, most of them once per row; a text with values written
// into it would make the list grow without end, so it is emptied when it gets this long.
constexpr std::size_t kMaxTraducoes = 4096;

class Traducoes {
  public:
    std::optional<std::string> find(const std::string& chave) const {
        const std::shared_lock lock(mutex_);
        const auto it = textos_.find(chave);
        if (it == textos_.end()) return std::nullopt;
        return it->second;
    }
    void add(std::string chave, const std::string& sql) {
        const std::unique_lock lock(mutex_);
        if (textos_.size() >= kMaxTraducoes) textos_.clear();
        textos_.emplace(std::move(chave), sql);
    }

  private:
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::string, std::string> textos_;
};

Traducoes& traducoes() {
    static Traducoes cache;
    return cache;
}

std::string chaveTraducao(std::string_view pSqlClasse, bool pUpdate,
                          const EntityRegistry& registry) {
    const auto endereco = reinterpret_cast<std::uintptr_t>(&registry);
    const std::uint64_t versao = registry.version();
    std::string chave;
    chave.reserve(sizeof endereco + sizeof versao + 1 + pSqlClasse.size());
    chave.append(reinterpret_cast<const char*>(&endereco), sizeof endereco);
    chave.append(reinterpret_cast<const char*>(&versao), sizeof versao);
    chave += pUpdate ? 'U' : 'S';
    chave.append(pSqlClasse);
    return chave;
}

}  // namespace

std::optional<std::string> UtilsSQL::BuscaCampoBD(std::string_view pCampoClasse, bool pUpdate,
                                                  const EntityRegistry& registry) {
    std::string_view classPart;
    std::optional<std::string_view> propertyPart;
    bool comma = false;
    std::string_view afterComma;  // what follows the first comma of the word
    const std::size_t dot = pCampoClasse.find('.');
    if (dot == std::string_view::npos) {
        const std::size_t c = pCampoClasse.find(',');
        comma = c != std::string_view::npos;
        classPart = pCampoClasse.substr(0, c);
        if (comma) afterComma = pCampoClasse.substr(c + 1);
    } else {
        classPart = pCampoClasse.substr(0, dot);
        std::string_view rest = text::trim(pCampoClasse.substr(dot + 1));
        const std::size_t c = rest.find(',');
        comma = c != std::string_view::npos;
        propertyPart = rest.substr(0, c);
        if (comma) afterComma = rest.substr(c + 1);
    }
    if (classPart.empty()) return std::nullopt;

    std::string qualified(kUnitPrefix);
    qualified += classPart.substr(1);
    qualified += '.';
    qualified += classPart;
    const EntityClass* cls = registry.find(qualified);
    if (!cls) {
        // A misspelt or unregistered class would reach the database as it is and fail there,
        // or worse, run against a table of that name; the log says which word it was.
        if (looksLikeClassWord(classPart)) {
            ++avisosClasse;
            LocalContext::log(std::string(kMsgClasseNaoRegistrada) + qualified);
        }
        return std::nullopt;
    }

    const Property* property = propertyPart ? cls->findProperty(*propertyPart) : nullptr;
    const attributes::FieldName* field = property ? property->fieldName() : nullptr;
    std::string replacement;
    if (pUpdate && propertyPart) {
        if (!field) return std::nullopt;
        replacement = field->Name();
    } else {
        // A class without a table cannot stand for one; its word is left for the database.
        if (!cls->hasTableName()) return std::nullopt;
        replacement = cls->tableName();
        if (propertyPart && *propertyPart == "*") {
            replacement += ".*";
        } else if (field) {
            replacement += '.';
            replacement += field->Name();
        }
    }
    replacement += comma ? kCommaSuffix : kPlainSuffix;
    // A list written without blanks (TCidade.a,TCidade.b) keeps its further items, each
    // translated in turn, rather than losing them.
    afterComma = text::trim(afterComma);
    if (!afterComma.empty()) {
        std::optional<std::string> next;
        if (afterComma.front() == 'T') next = BuscaCampoBD(afterComma, pUpdate, registry);
        replacement += next ? *next : std::string(afterComma) + kBlank;
    }
    return replacement;
}

std::string UtilsSQL::ConverteClasseToSQL(std::string_view pSqlClasse, bool pUpdate,
                                          const EntityRegistry& registry) {
    std::string chave = chaveTraducao(pSqlClasse, pUpdate, registry);
    if (auto sql = traducoes().find(chave)) return std::move(*sql);
    const std::size_t avisosAntes = avisosClasse;
    std::string sql = TraduzTexto(pSqlClasse, pUpdate, registry);
    if (avisosClasse == avisosAntes) traducoes().add(std::move(chave), sql);
    return sql;
}

std::string UtilsSQL::TraduzTexto(std::string_view pSqlClasse, bool pUpdate,
                                  const EntityRegistry& registry) {
    std::string source(pSqlClasse);
    source += kBlank;
    std::string out;
    out.reserve(source.size() + source.size() / 4);

    bool inLiteral = false;  // inside '...'; a doubled quote toggles twice and stays inside
    std::size_t wordStart = 0;
    bool wordStartsInLiteral = false;
    bool wordTouchesLiteral = false;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == kQuote) {
            inLiteral = !inLiteral;
            wordTouchesLiteral = true;
        }
        if (c != kBlank) continue;
        // A blank inside a literal still ends a word; the word is then part of the literal.
        const std::string_view word(source.data() + wordStart, i + 1 - wordStart);
        const std::string_view trimmed = text::trim(word);
        std::optional<std::string> translated;
        if (!wordStartsInLiteral && !wordTouchesLiteral && !trimmed.empty() &&
            trimmed.front() == 'T')
            translated = BuscaCampoBD(trimmed, pUpdate, registry);
        if (translated)
            out += *translated;
        else
            out += word;
        wordStart = i + 1;
        wordStartsInLiteral = inLiteral;
        wordTouchesLiteral = false;
    }
    return out;
}

std::unique_ptr<TGenericEntity> UtilsSQL::Instanciar(std::string_view pNomeObjeto,
                                                     const EntityRegistry& registry) {
    const EntityClass* cls = registry.find(pNomeObjeto);
    if (!cls) return nullptr;
    try {
        return cls->createInstance();
    } catch (...) {
        return nullptr;  // creating by name gives an object or nothing, never an error
    }
}

std::unique_ptr<TGenericEntity> UtilsSQL::Instanciar(const EntityClass& pClasse,
                                                     const EntityRegistry& registry) {
    return Instanciar(pClasse.qualifiedName(), registry);
}

}  // namespace talvery::persistence
