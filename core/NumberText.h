#pragma once
// Numbers as text, the way the desktop run-time library formats them
// (FloatToStrF): general, exponent and fixed notation. Always with a decimal
// point; callers that show or write numbers apply PointToComma.
#include <string>

namespace pellucor {

// exponent notation, e.g. FormatExponentText(1234.5, 4, 3) = "1.235E+003";
std::string FormatExponentText(double value, int precision, int exponentDigits);
// fixed notation rounded to `precision` significant digits and at most
// `decimals` decimals, padded to `decimals` decimals, e.g. (12.345, 3, 2) =
// "12.30"; values with more integer digits than `precision` fall back to
// general notation ("1.23E3").
std::string FormatFixedText(double value, int precision, int decimals);
// general notation with `precision` significant digits ("1.5E5", "0.001234").
std::string FormatGeneralText(double value, int precision);
// The same with at least `exponentDigits` digits in an exponent ("1E-005" for 3).
std::string FormatGeneralText(double value, int precision, int exponentDigits);

// What the text typed into an edit holds.
enum class TypedNumberStatus {
    Number,      // a decimal number a double holds (0 included)
    NoNumber,    // the text does not begin with a decimal number
    OutOfRange,  // a number no double holds (1e400, 1e-400: beyond its range
                 // or below its smallest normal magnitude), or a spelled-out
                 // infinity or NaN
};

struct TypedNumber {
    TypedNumberStatus status = TypedNumberStatus::NoNumber;
    double value = 0.0;  // the number when status is Number, else 0
};

// The longest leading decimal number of a typed text: blanks before it, an
// optional sign, digits with an optional decimal point, an optional exponent.
// A decimal comma counts as a point, whatever locale the desktop gave the
// program. Nothing else is a number: "0x10" is the number 0 followed by
// other text, as is "2.5 ohms" the number 2.5.
TypedNumber ParseTypedNumber(const std::string& text);

// ParseTypedNumber's value: text that holds no number, or none a double
// holds, reads as 0.
double ReadTypedNumber(const std::string& text);

}  // namespace pellucor
