/*
 * Answers dialogs from queues filled by the test and records what was asked. The record is written
 * before an answer is looked for, so an unexpected request shows up in it too. A file dialog with
 * no answer left fails the test but returns as cancelled, so the calling code runs on.
 */
#include "platform/testing/Doubles.h"

#include <gtest/gtest.h>

namespace pellucor::platform::testing {

MsgResult ScriptedMessageBox::Show(const std::string& text, const std::string& caption,
                                   MsgButtons buttons, MsgIcon) {
    transcript_.push_back({text, caption, buttons});
    if (!answers_.empty()) {
        MsgResult r = answers_.front();
        answers_.pop_front();
        return r;
    }
    // The queue comes first, so an OK box takes an answer queued for a later question.
    if (buttons == MsgButtons::Ok && autoOk) return MsgResult::Ok;
    const std::string what = "unexpected message box: [" + caption + "] " + text;
    if (onUnexpected)
        onUnexpected(what);
    else
        ADD_FAILURE() << what;
    return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Cancel;
}

void ScriptedFileDialogs::AnswerOpen(std::optional<std::string> path) { opens_.push_back(std::move(path)); }

void ScriptedFileDialogs::AnswerSave(std::optional<std::string> path) { AnswerSave(std::move(path), 0); }

void ScriptedFileDialogs::AnswerSave(std::optional<std::string> path, int filterIndex) {
    saves_.push_back(SaveAnswer{std::move(path), filterIndex});
}

std::optional<std::string> ScriptedFileDialogs::OpenFile(const FileDialogRequest& req) {
    requests.push_back(req);
    if (opens_.empty()) {
        ADD_FAILURE() << "unexpected open dialog: " << req.title;
        return std::nullopt;
    }
    auto r = opens_.front();
    opens_.pop_front();
    return r;
}

std::optional<std::string> ScriptedFileDialogs::SaveFile(const FileDialogRequest& req) {
    // Goes through the filter variant, so both share one queue and each request is recorded once.
    const std::optional<SaveChoice> c = SaveFileWithFilter(req);
    if (!c) return std::nullopt;
    return c->path;
}

std::optional<SaveChoice> ScriptedFileDialogs::SaveFileWithFilter(const FileDialogRequest& req) {
    requests.push_back(req);
    if (saves_.empty()) {
        ADD_FAILURE() << "unexpected save dialog: " << req.title;
        return std::nullopt;
    }
    const SaveAnswer a = saves_.front();
    saves_.pop_front();
    if (!a.path) return std::nullopt;
    // Index 0 means no filter was given: for a request opened at 2, a queued 0 returns 2 and a
    // queued 1 returns 1.
    return SaveChoice{*a.path, a.filterIndex ? a.filterIndex : req.filterIndex};
}

void CountingPump::ProcessOneMessage() {
    ++calls;
    // Equality makes this fire once: with 3, on the third call and not the fourth.
    if (stopAfter >= 0 && calls == stopAfter && onStop) onStop();
}

ScopedServices::ScopedServices() {
    clock.now = DateTime{2026, 12, 10, 14, 5, 9, 250};
    InstallServices(Services{&messages, &fileDialogs, &settings, &clock, &pump, &errors});
}

// Runs before the members are destroyed, while the installed pointers still point to live doubles.
ScopedServices::~ScopedServices() { ResetServices(); }

}  // namespace pellucor::platform::testing
