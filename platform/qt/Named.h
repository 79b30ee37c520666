#pragma once
// A control with its given name as objectName, so tests and a search find it
// by that name: Edit1 = Named(new QLineEdit(this), "Edit1").
namespace pellucor::platform::qt {

template <class W, class Name>
W* Named(W* w, const Name& name) {
    w->setObjectName(name);
    return w;
}

}  // namespace pellucor::platform::qt
