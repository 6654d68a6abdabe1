// TGenericDAO<T>: stores entities of class T in the local database and reads them back, every
// statement built from T's mapping attributes. The rules live once, in GenericDaoEngine over the
// class descriptor; the template is the typed shell the data-access classes derive from.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/error.hpp"
#include "framework/persistence/entity.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/query.hpp"

namespace talvery::persistence {

// A property whose kind has no SQL literal: "Type not Supported".
class SqlTypeError : public Error {
  public:
    using Error::Error;
};
// A column value that fits neither the property nor, as text, the property:
// "Tipo do campo não suportado. Campo:" + column.
class FieldTypeError : public Error {
  public:
    using Error::Error;
};
// A statement the generic data access refuses to build because it would touch every row: an
// UPDATE or DELETE of one object of a class without a key column that is not marked
// single-row, a list delete of a class without a key.
class UnsafeStatementError : public Error {
  public:
    using Error::Error;
};

inline constexpr std::string_view kMsgTypeNotSupported = "Type not Supported";
inline constexpr std::string_view kMsgTipoCampoNaoSuportado = "Tipo do campo não suportado. Campo:";

// The argument of Read: a number in decimal digits or a text as it is.
class KeyText {
  public:
    template <std::integral I>
    requires(!std::same_as<I, bool>) KeyText(I value) : text_(std::to_string(value)) {}
    KeyText(double value);
    KeyText(std::string value) : text_(std::move(value)) {}
    KeyText(std::string_view value) : text_(value) {}
    KeyText(const char* value) : text_(value ? value : "") {}

    const std::string& text() const noexcept { return text_; }

  private:
    std::string text_;
};

// The statements and rules of the generic data access over one entity class. Every operation
// runs on LocalContext::connection(), inside whatever transaction the caller opened there.
// Bound values: what runs is a statement with $n placeholders (prepared once per connection and
// statement shape); what the log shows is the statement with the literals rendered in and
// credential values masked.
class GenericDaoEngine {
  public:
    GenericDaoEngine() = delete;

    using Entities = std::span<const TGenericEntity* const>;

    // The literal of one mapped property (the log's form). `comma` appends ",".
    static std::string FormatarValorSQL(const MappedColumn& column, const TGenericEntity& obj,
                                        bool zeroIsNull, bool foreignKey, bool comma);

    static bool incluir(const TGenericEntity& obj, bool pValorZeroComoNull);
    static bool incluir(const EntityClass& cls, Entities list, bool pValorZeroComoNull);
    static bool alterar(const TGenericEntity& obj, bool pValorZeroComoNull);
    static bool excluir(const TGenericEntity& obj);
    static bool excluir(const EntityClass& cls, Entities list);
    static std::string GetKeyGenerateValue(const EntityClass& cls);
    static std::unique_ptr<TGenericEntity> Read(const EntityClass& cls, const KeyText& pValue);
    static bool existe(const EntityClass& cls, const KeyText& pValue);
    static std::unique_ptr<TGenericEntity> desmontaObj(const EntityClass& cls, const Query& pQry);
    static std::unique_ptr<TGenericEntity> ReadObject(const EntityClass& cls, std::string_view pQry,
                                                      const SqlParams& params);
    static std::vector<std::unique_ptr<TGenericEntity>> readList(const EntityClass& cls,
                                                                 std::string_view pConsulta,
                                                                 const SqlParams& params);

    // Class-word statements of data-access classes (translated through UtilsSQL).
    static Query executaSql(std::string_view pQry, const SqlParams& params);
    // executaSql, logged as ReadObject and readList log their query.
    static Query executaSqlRegistrado(std::string_view pQry, const SqlParams& params);
    static void executaUpdateInsert(std::string_view pQry, const SqlParams& params);
    static bool executaInsertUpdate(std::string_view pQry, const SqlParams& params);
};

// The generic data access of entity class T. Used through the class; never instantiated.
//
// A data-access class derives from it and adds its table's own queries:
//
//   class TCidadeDao : public TGenericDAO<TCidade> {
//     public:
//       static List porUf(std::string_view uf) {
//           return readList("select * from TCidade where TCidade.cid_ds_uf = $1 ", {uf});
//       }
//   };
//
// Class-word statements take their values as $1, $2, ... with `params`; the log shows them
// rendered in. A derived class that replaces an operation (the customer data access replaces
// `excluir` of one entity) re-declares that static function and adds
// `using TGenericDAO<T>::excluir;` to keep the other overloads; callers call through the derived
// class (static replacement, not virtual dispatch).
template <class T>
class TGenericDAO {
    static_assert(std::is_base_of_v<TGenericEntity, T>, "T is an entity class");

  public:
    // An owning list: freeing it frees its entities.
    using List = std::vector<std::unique_ptr<T>>;

    TGenericDAO() = delete;

    // Insert one entity; true when the database reports a row inserted. The first key column
    // takes GetKeyGenerateValue() when the class has a GeneratedQry; the object is not changed.
    static bool incluir(const T& Obj, bool pValorZeroComoNull = false) {
        return GenericDaoEngine::incluir(Obj, pValorZeroComoNull);
    }
    // Insert every entity of the list, in order; true at once for an empty list.
    static bool incluir(const List& ListObj, bool pValorZeroComoNull = false) {
        const auto ptrs = pointers(ListObj);
        return GenericDaoEngine::incluir(T::staticClass(), ptrs, pValorZeroComoNull);
    }
    // Update by the key columns; true when a row was updated. A class marked SingleRow updates
    // its only row; any other class without a key column is refused (UnsafeStatementError).
    static bool alterar(const T& Obj, bool pValorZeroComoNull = false) {
        return GenericDaoEngine::alterar(Obj, pValorZeroComoNull);
    }
    // Delete by the key columns; true when a row was deleted. Refused like alterar.
    static bool excluir(const T& Obj) { return GenericDaoEngine::excluir(Obj); }
    // Delete every entity of the list by its key; true at once for an empty list.
    static bool excluir(const List& ListObj) {
        const auto ptrs = pointers(ListObj);
        return GenericDaoEngine::excluir(T::staticClass(), ptrs);
    }

    // The class's GeneratedQry run now, its first value as text; empty without GeneratedQry.
    static std::string GetKeyGenerateValue() {
        return GenericDaoEngine::GetKeyGenerateValue(T::staticClass());
    }

    // The row whose first key equals `pValue` (a class without KeyField: the table's first
    // row); a new object when there is none. Not logged.
    static std::unique_ptr<T> Read(const KeyText& pValue) {
        return downcast(GenericDaoEngine::Read(T::staticClass(), pValue));
    }
    // Whether Read would find a row, without reading it. Not logged.
    static bool existe(const KeyText& pValue) {
        return GenericDaoEngine::existe(T::staticClass(), pValue);
    }
    // The first row of a class-word query (logged); a new object when it has no row.
    static std::unique_ptr<T> ReadObject(std::string_view pQry, const SqlParams& params = {}) {
        return downcast(GenericDaoEngine::ReadObject(T::staticClass(), pQry, params));
    }
    // One entity per row of a class-word query (logged), in row order.
    static List readList(std::string_view pConsulta, const SqlParams& params = {}) {
        auto rows = GenericDaoEngine::readList(T::staticClass(), pConsulta, params);
        List list;
        list.reserve(rows.size());
        for (auto& e : rows) list.push_back(downcast(std::move(e)));
        return list;
    }
    // A class-word query opened and positioned on its first row. Not logged.
    static Query executaSql(std::string_view pQry, const SqlParams& params = {}) {
        return GenericDaoEngine::executaSql(pQry, params);
    }
    // A class-word statement (bare column names), logged and run; the row count is not read.
    static void executaUpdateInsert(std::string_view pQry, const SqlParams& params = {}) {
        GenericDaoEngine::executaUpdateInsert(pQry, params);
    }
    // A class-word statement (bare column names) run without logging; true when it touched a
    // row.
    static bool executaInsertUpdate(std::string_view pQry, const SqlParams& params = {}) {
        return GenericDaoEngine::executaInsertUpdate(pQry, params);
    }
    // A new entity from the query's current row; columns the row lacks are passed over.
    static std::unique_ptr<T> desmontaObj(const Query& pQry) {
        return downcast(GenericDaoEngine::desmontaObj(T::staticClass(), pQry));
    }
    // A new entity with every property at its initial value.
    static std::unique_ptr<T> CreateInstance() { return std::make_unique<T>(); }

  private:
    static std::vector<const TGenericEntity*> pointers(const List& list) {
        std::vector<const TGenericEntity*> ptrs;
        ptrs.reserve(list.size());
        for (const auto& e : list) ptrs.push_back(e.get());
        return ptrs;
    }
    static std::unique_ptr<T> downcast(std::unique_ptr<TGenericEntity> e) {
        return std::unique_ptr<T>(static_cast<T*>(e.release()));
    }
};

}  // namespace talvery::persistence
