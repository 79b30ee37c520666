// A library that shows a dialog: refused where only drawing is allowed.
#include <QImage>
#include <QDialog>
