#pragma once
// Captions read whole. The title bar belongs to the window manager, which
// cuts a caption longer than the window is wide; several windows carry the
// key words of a message there, so a window is made wide enough for its
// caption.
class QString;
class QWidget;

namespace pellucor::platform::qt {

// The width a window needs for its caption to be read whole in the title
// bar: the text in a bold form of the program's font a tenth larger (wider
// than the usual title fonts), beside the window's icon and its buttons.
int CaptionWidth(const QString& caption);
// Widens a window that is narrower than CaptionWidth of its caption: a
// window of fixed size keeps its height; another one gets that minimum
// width. Nothing else changes.
void WidenToCaption(QWidget& window);

}  // namespace pellucor::platform::qt
