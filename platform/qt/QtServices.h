#pragma once
// Real implementations of the platform seams on Qt.
#include <memory>
#include <optional>
#include <string>

#include <QString>

#include "platform/Services.h"

class QMessageBox;
class QSettings;

namespace pellucor::platform::qt {

// The program folder named by the environment variable PELLUCOR_HOME, made
// absolute; nothing when it is not set.
std::optional<std::string> NamedProgramFolder();
// Makes the named program folder (when one is named) the working folder,
// creating it when missing, so a first start takes it as the program
// folder. False when a folder is named but cannot be entered.
bool EnterNamedProgramFolder();

// Widens a message box, when needed, to CaptionWidth (Captions.h) of its caption.
void WidenForCaption(QMessageBox& box);

// Opens each box above the window that raised it (OpenAbove), as wide as
// its caption needs.
class QtMessageBox final : public MessageBoxService {
public:
    MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override;
};

class QtFileDialogs final : public FileDialogService {
public:
    std::optional<std::string> OpenFile(const FileDialogRequest& req) override;
    std::optional<std::string> SaveFile(const FileDialogRequest& req) override;
    std::optional<SaveChoice> SaveFileWithFilter(const FileDialogRequest& req) override;
};

// Registry stand-in: an INI file per scope. Machine-wide values cannot be
// written by a user on Linux, so they live in a per-user file of their own.
class IniSettingsStore final : public SettingsStore {
public:
    IniSettingsStore(const std::string& userFile, const std::string& machineFile);
    ~IniSettingsStore() override;
    // Files under the per-user configuration folder; when a program folder
    // is named (NamedProgramFolder), files of that folder's own.
    static std::string SettingsFolder();
    static std::string DefaultUserFile();
    static std::string DefaultMachineFile();

    bool KeyExists(SettingsScope scope, const std::string& key) override;
    std::optional<std::string> ReadString(SettingsScope scope, const std::string& key,
                                          const std::string& name) override;
    bool WriteString(SettingsScope scope, const std::string& key, const std::string& name,
                     const std::string& value) override;
    std::optional<UnusableSettings> Unusable(SettingsScope scope) override;

private:
    const QString& Store(SettingsScope scope) const;
    QString user_, machine_;
};

class QtMessagePump final : public MessagePump {
public:
    void ProcessOneMessage() override;
};

// Owns one of each and installs them for the life of the program.
class QtServices {
public:
    QtServices();
    ~QtServices();
    QtMessageBox messages;
    QtFileDialogs fileDialogs;
    IniSettingsStore settings;
    QtMessagePump pump;
};

}  // namespace pellucor::platform::qt
