// The registry of entity classes by qualified name (ucCidade.TCidade). Each model directory
// has one function that adds its classes; start-up calls them. Nothing registers itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/entity_class.hpp"

namespace talvery::persistence {

class EntityRegistry {
  public:
    // Adding the same class again is harmless; another class under a taken name is a
    // DescriptorError.
    void add(const EntityClass& cls);
    // By qualified name, compared exactly (case included); nullptr when none.
    const EntityClass* find(std::string_view qualifiedName) const;
    std::size_t size() const { return classes_.size(); }
    // Every class, by qualified name.
    std::vector<const EntityClass*> classes() const;

    // The process's registry, filled at start-up.
    static EntityRegistry& global();

    // Changes whenever the registry gains a class, and is never the same for two registries
    // of one process: what was worked out from its contents stays valid while it stays.
    std::uint64_t version() const noexcept { return version_; }

  private:
    static std::uint64_t nextVersion() noexcept;

    std::map<std::string, const EntityClass*, std::less<>> classes_;
    std::uint64_t version_ = nextVersion();
};

}  // namespace talvery::persistence
