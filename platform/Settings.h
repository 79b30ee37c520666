#pragma once
// Stand-in for the registry: string values under keys, per user and machine-wide.
#include <map>
#include <optional>
#include <string>

namespace pellucor::platform {

enum class SettingsScope {
    User,     // per-user values (folders, image viewer)
    Machine,  // install-time values; on Linux a per-user file of their own
};

// A settings file that is there but cannot serve: a named pipe, a device, a
// folder, far more than a settings file holds, or one that cannot be read.
struct UnusableSettings {
    std::string file;    // the file as named
    std::string reason;  // written to follow "cannot be read: "
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // key uses backslashes as separators, as the registry does.
    virtual bool KeyExists(SettingsScope scope, const std::string& key) = 0;
    virtual std::optional<std::string> ReadString(SettingsScope scope, const std::string& key,
                                                  const std::string& name) = 0;
    // Returns false when the value could not be stored.
    virtual bool WriteString(SettingsScope scope, const std::string& key, const std::string& name,
                             const std::string& value) = 0;
    // Whether the values of a scope live in a file that cannot serve (see
    // UnusableSettings); nothing when they can, and when there is no file
    // yet. Such a file is left as it is: nothing is read from it (at once,
    // without waiting on a pipe or reading a device without end), and every
    // write is refused.
    virtual std::optional<UnusableSettings> Unusable(SettingsScope) { return std::nullopt; }
};

// Values kept in memory only: the store when no settings file is installed,
// and the tests' settings double (which can also be told to refuse writes).
class MemorySettingsStore final : public SettingsStore {
public:
    bool KeyExists(SettingsScope scope, const std::string& key) override;
    std::optional<std::string> ReadString(SettingsScope scope, const std::string& key,
                                          const std::string& name) override;
    bool WriteString(SettingsScope scope, const std::string& key, const std::string& name,
                     const std::string& value) override;
    std::optional<UnusableSettings> Unusable(SettingsScope scope) override;
    std::map<std::string, std::string> values;  // "U|key|name" or "M|key|name"
    bool failWrites = false;
    // Scopes whose file is to be taken as unusable: nothing read, nothing written.
    std::map<SettingsScope, UnusableSettings> unusable;
    static std::string Slot(SettingsScope scope, const std::string& key, const std::string& name);
};

}  // namespace pellucor::platform
