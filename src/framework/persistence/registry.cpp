// The registry of entity classes by qualified name.
#include "framework/persistence/registry.hpp"

#include <atomic>

namespace talvery::persistence {

// Maps each qualified name to a borrowed descriptor, so every class added must outlive the
// registry; a gained class also takes a fresh version, which outdates whatever was worked out from
// the earlier contents.
void EntityRegistry::add(const EntityClass& cls) {
    auto [it, inserted] = classes_.emplace(cls.qualifiedName(), &cls);
    if (!inserted && it->second != &cls)
        throw DescriptorError("Classe registrada duas vezes: " + cls.qualifiedName());
    if (inserted) version_ = nextVersion();
}

std::uint64_t EntityRegistry::nextVersion() noexcept {
    // One counter serves all registries, and its atomic increment hands out distinct numbers from
    // 1 even across threads.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

const EntityClass* EntityRegistry::find(std::string_view qualifiedName) const {
    auto it = classes_.find(qualifiedName);
    return it == classes_.end() ? nullptr : it->second;
}

std::vector<const EntityClass*> EntityRegistry::classes() const {
    std::vector<const EntityClass*> all;
    all.reserve(classes_.size());
    for (const auto& [name, cls] : classes_) all.push_back(cls);
    return all;
}

EntityRegistry& EntityRegistry::global() {
    static EntityRegistry registry;
    return registry;
}

}  // namespace talvery::persistence
