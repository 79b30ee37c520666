#pragma once
// The run both example windows share: a circuit code and the texts of its
// value edits go into the model window, the quick simulator and the
// parameter grid, and the main window simulates and plots the code.
#include <QString>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;

namespace pellucor::dialogs {

// True, after telling the person, while a fit or simulation holds the data:
// an example then changes nothing (not even the values or flags it shows).
bool ExampleRefusedWhileRunning(const std::string& window);

// What showing an example window does to the program, whichever window:
// simulate mode with the examples' chart titles, no kinetic data, no group
// plot, no results yet.
void EnterExampleMode();

// The label of parameter row `row` (1-based) of the current code: its short
// name ("Q-Yo"), or only its element letter; two blanks past the last.
QString ParameterLabel(int row, bool letterOnly);

// RunExampleCode with the texts of `edits`.
void RunExampleEdits(const std::string& code, const std::vector<QLineEdit*>& edits);

// `texts[i]` goes unchanged into the Start edit of row i + 1 of the parameter
// grid; rows beyond them are not touched. The result flags are left as the
// simulation leaves them: a refused simulation computed nothing.
void RunExampleCode(const std::string& code, const std::vector<std::string>& texts);

// The values of parameters 1..n read from the edit texts (a text without a
// number reads as 0), into the shared parameter values.
void ReadExampleValues(const std::vector<QString>& texts);

// Shows the circuit picture of `code` (or "NONE.BMP") in `image`, scaled to
// its width; false when neither picture could be read (the image is emptied).
bool ShowExamplePicture(QLabel& image, const std::string& code, bool keepAspect);

// A value as the example tables write it into an edit: whole numbers plain,
// others in general notation with up to 15 significant digits.
std::string ExampleValueText(double v);
// A value as the windows show the current values: general notation with 4
// significant digits, an exponent of at least three digits ("1E-005").
std::string ExampleShownValue(double v);

}  // namespace pellucor::dialogs
