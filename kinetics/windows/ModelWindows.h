#pragma once
// Every reaction-model window, in the order Tamberic's main window creates
// them: the name of its global instance and how it is made. Tamberic's
// profile (apps/) creates them from this list and gives each its
// "Mechanistic" entry; the window tests go through the same list, so a new
// window is one line here.
#include <span>

class QWidget;

namespace pellucor::kinwin {

// A window derived from TReactionModelForm, made with `owner` as its owner.
struct ModelWindowMaker {
    const char* name;  // "PrimitForm"
    QWidget* (*make)(QWidget* owner);
};

std::span<const ModelWindowMaker> ModelWindows();

}  // namespace pellucor::kinwin
