/*
 * Keeps settings in one map whose keys join scope, key and name, so lookups, writes and the key
 * test must all build them through Slot. A scope listed in `unusable` reads as empty and refuses
 * writes, whatever the map holds for it.
 */
#include "platform/Settings.h"

namespace pellucor::platform {

std::string MemorySettingsStore::Slot(SettingsScope scope, const std::string& key,
                                      const std::string& name) {
    return (scope == SettingsScope::User ? "U|" : "M|") + key + "|" + name;
}

bool MemorySettingsStore::KeyExists(SettingsScope scope, const std::string& key) {
    if (unusable.count(scope)) return false;
    // The empty name leaves a closing bar, so "A" gives "U|A|", which matches "U|A|x" but not
    // "U|AB|x". A key with values only in its subkeys does not count as existing.
    const std::string prefix = Slot(scope, key, "");
    for (const auto& [k, v] : values)
        if (k.rfind(prefix, 0) == 0) return true;
    return false;
}

std::optional<std::string> MemorySettingsStore::ReadString(SettingsScope scope,
                                                           const std::string& key,
                                                           const std::string& name) {
    if (unusable.count(scope)) return std::nullopt;
    auto it = values.find(Slot(scope, key, name));
    if (it == values.end()) return std::nullopt;
    // A stored empty string comes back as a value, distinct from the empty optional for a missing
    // one.
    return it->second;
}

bool MemorySettingsStore::WriteString(SettingsScope scope, const std::string& key,
                                      const std::string& name, const std::string& value) {
    if (failWrites || unusable.count(scope)) return false;
    values[Slot(scope, key, name)] = value;
    return true;
}

std::optional<UnusableSettings> MemorySettingsStore::Unusable(SettingsScope scope) {
    const auto it = unusable.find(scope);
    if (it == unusable.end()) return std::nullopt;
    return it->second;
}

}  // namespace pellucor::platform
