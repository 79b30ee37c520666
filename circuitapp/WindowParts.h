#pragma once
// Small pieces the batch, job-monitor and project-group windows build with:
// named controls, the request of a file dialog, a refusal in a message box.
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <string>

#include "platform/Dialogs.h"
#include "platform/Services.h"
#include "platform/qt/WidgetKit.h"

namespace pellucor::circuitapp {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

inline QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    return platform::qt::MakeButton(parent, name, caption);
}

inline QListWidget* List(QWidget* parent, const char* name) { return platform::qt::MakeList(parent, name); }

inline platform::FileDialogRequest FileRequest(const char* title, const std::string& folder, const char* filter,
                                               const char* suffix) {
    platform::FileDialogRequest req;
    req.title = title;
    req.initialDir = folder;
    req.filter = filter;
    req.defaultSuffix = suffix;
    return req;
}

// Says why something was refused; false, for the caller to return.
inline bool Refused(const std::string& text, const std::string& caption) {
    platform::ShowMessage(text, caption);
    return false;
}

}  // namespace pellucor::circuitapp
