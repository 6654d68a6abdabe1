// The declaration form of entity descriptors: one TALVERY_DESCRIBE per class with its class
// attributes, then one TALVERY_PROP line per property with that property's attributes, both
// in declaration order. The property's declared type is its member's C++ type.
//
//   TALVERY_DESCRIBE(TCidade, TableName("CIDADES"), KeyField("CODIGO"))
//       TALVERY_PROP(cid_cd_cidade, FieldName("CODIGO"))
//       TALVERY_PROP(cid_ds_cidade, FieldName("NOME"))
//   TALVERY_END_DESCRIBE
//
// A property whose setter carries logic names it among its arguments: Setter(&TVenda::setX).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/persistence/entity.hpp"

namespace talvery::persistence {

template <class>
inline constexpr bool kAlwaysFalse = false;

// The declared type of a member type; any other member type does not compile.
template <class M>
constexpr PropertyType propertyTypeOf() {
    if constexpr (std::is_same_v<M, std::int32_t>)
        return PropertyType::Integer;
    else if constexpr (std::is_same_v<M, std::int64_t>)
        return PropertyType::Int64;
    else if constexpr (std::is_same_v<M, double>)
        return PropertyType::Double;
    else if constexpr (std::is_same_v<M, long double>)
        return PropertyType::Extended;
    else if constexpr (std::is_same_v<M, Currency>)
        return PropertyType::Currency;
    else if constexpr (std::is_same_v<M, std::string>)
        return PropertyType::String;
    else if constexpr (std::is_same_v<M, bool>)
        return PropertyType::Boolean;
    else if constexpr (std::is_same_v<M, TDateTime>)
        return PropertyType::DateTime;
    else if constexpr (std::is_same_v<M, TDate>)
        return PropertyType::Date;
    else if constexpr (std::is_same_v<M, TTime>)
        return PropertyType::Time;
    else
        static_assert(kAlwaysFalse<M>,
                      "entity properties are Integer, Int64, Double/Real, Extended, Currency, "
                      "String, Boolean, TDateTime, TDate or TTime");
}

namespace attributes {
// The setter a property's values are stored through; not an attribute.
template <class F>
struct SetterHook {
    F fn;
};
template <class F>
SetterHook<F> Setter(F fn) {
    return SetterHook<F>{fn};
}
}  // namespace attributes

namespace detail {

template <class T>
struct IsSetterHook : std::false_type {};
template <class F>
struct IsSetterHook<attributes::SetterHook<F>> : std::true_type {};

struct NoSetter {};

template <class E, class M, class S>
class MemberAccess final : public PropertyAccess {
  public:
    MemberAccess(M E::*member, S setter) : member_(member), setter_(setter) {}

    PropertyValue get(const TGenericEntity& e) const override {
        return static_cast<const E&>(e).*member_;
    }
    void set(TGenericEntity& e, PropertyValue&& v) const override {
        E& entity = static_cast<E&>(e);
        M& value = std::get<M>(v);
        if constexpr (std::is_same_v<S, NoSetter>) {
            entity.*member_ = std::move(value);
        } else {
            std::invoke(setter_.fn, entity, std::move(value));
        }
    }
    void store(TGenericEntity& e, PropertyValue&& v) const override {
        static_cast<E&>(e).*member_ = std::move(std::get<M>(v));
    }

  private:
    M E::*member_;
    S setter_;
};

template <class E>
std::unique_ptr<TGenericEntity> makeEntity() {
    return std::make_unique<E>();  // value-initialised: members without initialiser are zero
}

}  // namespace detail

template <class E>
class Describe {
  public:
    template <class... A>
    explicit Describe(std::string_view className, A... classAttributes) : className_(className) {
        static_assert(std::is_base_of_v<TGenericEntity, E>, "entities derive from TGenericEntity");
        (attributes_.emplace_back(ClassAttribute(std::move(classAttributes))), ...);
    }

    template <class M, class... A>
    Describe& prop(std::string_view name, M E::*member, A... args) {
        constexpr std::size_t kSetters = (std::size_t{0} + ... + detail::IsSetterHook<A>::value);
        static_assert(kSetters <= 1, "a property has at most one Setter");
        std::vector<PropertyAttribute> attrs;
        (addAttribute(attrs, args), ...);
        std::unique_ptr<const PropertyAccess> access;
        if constexpr (kSetters == 0) {
            access = std::make_unique<detail::MemberAccess<E, M, detail::NoSetter>>(
                member, detail::NoSetter{});
        } else {
            access = makeSetterAccess(member, args...);
        }
        properties_.emplace_back(std::string(name), propertyTypeOf<M>(), std::move(attrs),
                                 std::move(access));
        return *this;
    }

    EntityClass build() {
        return EntityClass(std::move(className_), std::move(attributes_), std::move(properties_),
                           &detail::makeEntity<E>);
    }

  private:
    template <class A>
    static void addAttribute(std::vector<PropertyAttribute>& attrs, A& a) {
        if constexpr (!detail::IsSetterHook<A>::value) attrs.emplace_back(std::move(a));
    }

    template <class M, class First, class... Rest>
    static std::unique_ptr<const PropertyAccess> makeSetterAccess(M E::*member, First& first,
                                                                  Rest&... rest) {
        if constexpr (detail::IsSetterHook<First>::value) {
            return std::make_unique<detail::MemberAccess<E, M, First>>(member, first);
        } else {
            return makeSetterAccess(member, rest...);
        }
    }

    std::string className_;
    std::vector<ClassAttribute> attributes_;
    std::vector<Property> properties_;
};

}  // namespace talvery::persistence

// Defines Class::staticClass(): the descriptor, built once on first use (no registration
// happens here; each model directory lists its classes in its registry function).
#define TALVERY_DESCRIBE(Class, ...)                                  \
    const ::talvery::persistence::EntityClass& Class::staticClass() { \
        static const ::talvery::persistence::EntityClass descriptor = [] {             \
            using namespace ::talvery::persistence::attributes;                        \
            return ::talvery::persistence::Describe<Class>(#Class __VA_OPT__(, ) __VA_ARGS__)
// One property: the member of that name, its attributes (and Setter) in declaration order.
#define TALVERY_PROP(name, ...) .prop(#name, &Self::name __VA_OPT__(, ) __VA_ARGS__)

#define TALVERY_END_DESCRIBE \
    .build();                \
    }                        \
    ();                      \
    return descriptor;       \
    }
