/*
 * Keeps the program-wide set of service pointers, the defaults behind them, and the HeldMessages
 * object that puts itself in place of the message box and the pump for a time. The wrappers look
 * the pointer up at each call, so an install, a reset or a new HeldMessages takes effect from the
 * next call on. HeldMessages objects must end in the reverse order of their making, because each
 * puts back the pointers it found.
 */
#include "platform/Services.h"

#include <chrono>
#include <ctime>
#include <iostream>

#include "platform/VectorState.h"

namespace pellucor::platform {
namespace {

class StderrSink final : public ErrorSink {
public:
    void Write(const std::string& text) override { std::cerr << text << std::flush; }
};

class SystemClock final : public Clock {
public:
    DateTime Now() override {
        using namespace std::chrono;
        const auto now = system_clock::now();
        // The milliseconds within the second, from the same reading as the other fields: a count
        // ending in 5123 gives 123.
        const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
        const std::time_t tt = system_clock::to_time_t(now);
        std::tm tmv{};
        localtime_r(&tt, &tmv);
        DateTime t;
        // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
        t.year = tmv.tm_year + 1900;
        t.month = tmv.tm_mon + 1;
        t.day = tmv.tm_mday;
        t.hour = tmv.tm_hour;
        t.minute = tmv.tm_min;
        t.second = tmv.tm_sec;
        t.msec = static_cast<int>(ms);
        return t;
    }
};

class NoPump final : public MessagePump {
public:
    void ProcessOneMessage() override {}
};

// Without a window system nobody can answer: say so and take the cautious
// answer, never a silent "Yes".
class HeadlessMessageBox final : public MessageBoxService {
public:
    MsgResult Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon) override {
        std::cerr << "[" << caption << "] " << text << "\n";
        switch (buttons) {
            case MsgButtons::Ok: return MsgResult::Ok;
            case MsgButtons::OkCancel: return MsgResult::Cancel;
            case MsgButtons::YesNo: return MsgResult::No;
            case MsgButtons::YesNoCancel: return MsgResult::Cancel;
        }
        // Reached only by a value outside the enum, as each enumerator returns above.
        return MsgResult::Cancel;
    }
};

class NoFileDialogs final : public FileDialogService {
public:
    std::optional<std::string> OpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> SaveFile(const FileDialogRequest&) override { return std::nullopt; }
};

struct Defaults {
    StderrSink sink;
    SystemClock clock;
    NoPump pump;
    HeadlessMessageBox box;
    NoFileDialogs files;
    MemorySettingsStore settings;
};

Defaults& defaults() {
    static Defaults d;
    return d;
}

Services MakeDefaults() {
    Defaults& d = defaults();
    return Services{&d.box, &d.files, &d.settings, &d.clock, &d.pump, &d.sink};
}

Services& current() {
    static Services s = MakeDefaults();
    return s;
}

}  // namespace

Services& services() { return current(); }

void InstallServices(const Services& s) {
    // A null member takes the default, not the service installed before, so a partial set also
    // resets the rest.
    Services d = MakeDefaults();
    Services& c = current();
    c.messages = s.messages ? s.messages : d.messages;
    c.fileDialogs = s.fileDialogs ? s.fileDialogs : d.fileDialogs;
    c.settings = s.settings ? s.settings : d.settings;
    c.clock = s.clock ? s.clock : d.clock;
    c.pump = s.pump ? s.pump : d.pump;
    c.errors = s.errors ? s.errors : d.errors;
}

// Only the pointers go back: the default objects are the same ones, so values written earlier to
// the default settings store are still there.
void ResetServices() { current() = MakeDefaults(); }

HeldMessages::HeldMessages() : previous_(services().messages), previousPump_(services().pump) {
    current().messages = this;
    current().pump = &pump_;
}

// Puts back the two pointers found at construction, even if another box or pump was installed in
// the meantime.
HeldMessages::~HeldMessages() {
    current().messages = previous_;
    current().pump = previousPump_;
}

// Steps aside while the outer pump runs, so a box opened by a command in that message goes to the
// previous service, and a nested pump call goes to the previous pump. With two holders, the inner
// one calls the outer one's pump, which steps aside in its turn. Both pointers must be put back
// afterwards, or later boxes of the work would be shown.
void HeldMessages::PumpThrough::ProcessOneMessage() {
    Services& c = current();
    MessageBoxService* held = c.messages;
    c.messages = owner_.previous_;
    c.pump = owner_.previousPump_;
    owner_.previousPump_->ProcessOneMessage();
    c.messages = held;
    c.pump = this;
}

MsgResult HeldMessages::Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                             MsgIcon icon) {
    // A single OK button has one possible answer, so it can be given at once; other boxes need the
    // person's choice.
    if (buttons != MsgButtons::Ok) return previous_->Show(text, caption, buttons, icon);
    held_.push_back({text, caption});
    return MsgResult::Ok;
}

MsgResult ShowMessage(const std::string& text, const std::string& caption, MsgButtons buttons,
                      MsgIcon icon) {
    return services().messages->Show(text, caption, buttons, icon);
}

DateTime Now() { return services().clock->Now(); }

void PumpOneMessage() {
    services().pump->ProcessOneMessage();
    // The work that pumps goes on where the message's painting left the
    // vector registers (platform/VectorState.h).
    ClearUpperVectorState();
}

void ReportError(const std::string& text) { services().errors->Write(text); }

}  // namespace pellucor::platform
