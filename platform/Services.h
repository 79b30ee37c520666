#pragma once
// The program-wide set of platform seams. The programs install the real ones
// at start; tests install doubles (see platform/testing).
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ErrorSink.h"
#include "platform/MessagePump.h"
#include "platform/Settings.h"

#include <string>
#include <vector>

namespace pellucor::platform {

struct Services {
    MessageBoxService* messages = nullptr;
    FileDialogService* fileDialogs = nullptr;
    SettingsStore* settings = nullptr;
    Clock* clock = nullptr;
    MessagePump* pump = nullptr;
    ErrorSink* errors = nullptr;
};

// Never returns null members: unset seams fall back to safe defaults
// (no box answered OK is never assumed: the default message box refuses to
// guess and reports to the error sink, answering Cancel/No).
Services& services();
void InstallServices(const Services& s);
void ResetServices();

// While one lives, boxes that only inform (a single OK button) are kept
// instead of shown; boxes that ask still reach the person. An unattended run
// (a batch) takes its messages this way and says them once at its end, so no
// box waits for a person in the middle of the work. What runs while the work
// lets window messages through (a command the person chose) is not the
// work's: its boxes are shown as always. Restores the services it replaced
// when it ends.
class HeldMessages final : public MessageBoxService {
public:
    struct Message {
        std::string text, caption;
    };
    HeldMessages();
    ~HeldMessages() override;
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;
    MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override;
    const std::vector<Message>& Held() const { return held_; }

private:
    class PumpThrough final : public MessagePump {
    public:
        explicit PumpThrough(HeldMessages& owner) : owner_(owner) {}
        void ProcessOneMessage() override;

    private:
        HeldMessages& owner_;
    };
    MessageBoxService* previous_;
    MessagePump* previousPump_;
    PumpThrough pump_{*this};
    std::vector<Message> held_;
};

// Convenience wrappers used throughout the core.
MsgResult ShowMessage(const std::string& text, const std::string& caption,
                      MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);
DateTime Now();
void PumpOneMessage();
void ReportError(const std::string& text);

}  // namespace pellucor::platform
