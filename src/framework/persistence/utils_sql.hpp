// UtilsSQL: turns statements written with class and property words (TCidade,
// TCidade.cid_ds_uf) into table and column names, and creates entities by class name.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/persistence/entity.hpp"
#include "framework/persistence/registry.hpp"

namespace talvery::persistence {

// Logged, with the qualified name looked for, when a class word names no registered class.
inline constexpr std::string_view kMsgClasseNaoRegistrada =
    "ATENÇÃO: palavra de classe sem classe registrada, deixada como está: ";

class UtilsSQL {
  public:
    UtilsSQL() = delete;  // used through the class

    // Every word (ended by a blank) that begins with "T" and names a registered class is
    // replaced; a class word that names none stays and is logged (kMsgClasseNaoRegistrada);
    // `pUpdate` gives bare columns instead of table-qualified ones. Words inside a quoted literal
    // stay as they are. Most texts run once per row: each translation is remembered (thread-safe)
    // while the registry stays as it was, except one that logged.
    static std::string ConverteClasseToSQL(
        std::string_view pSqlClasse, bool pUpdate,
        const EntityRegistry& registry = EntityRegistry::global());

    // The translation of one trimmed word with its suffix ("  " or ", "), or nullopt when the
    // word stays unchanged.
    static std::optional<std::string> BuscaCampoBD(
        std::string_view pCampoClasse, bool pUpdate,
        const EntityRegistry& registry = EntityRegistry::global());

    // A new object of the class of that qualified name, or nullptr.
    static std::unique_ptr<TGenericEntity> Instanciar(
        std::string_view pNomeObjeto, const EntityRegistry& registry = EntityRegistry::global());
    static std::unique_ptr<TGenericEntity> Instanciar(
        const EntityClass& pClasse, const EntityRegistry& registry = EntityRegistry::global());

  private:
    // ConverteClasseToSQL without its memory of texts already translated.
    static std::string TraduzTexto(std::string_view pSqlClasse, bool pUpdate,
                                   const EntityRegistry& registry);
};

}  // namespace talvery::persistence
