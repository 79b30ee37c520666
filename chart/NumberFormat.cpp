/*
 * Writes doubles as text by a picture, both plain numbers and date-times. FormatFloat splits the
 * picture into sections, picks one by the value's sign, parses it, and has the fixed or the
 * scientific formatter round decimal digits and place them through Emit. What a picture cannot
 * carry goes to FormatFloatGeneral, which needs none. Zero is judged after rounding, so a text
 * already rendered may be dropped and made again with another section. FormatDateTime stands
 * apart: it walks its picture once, remembering whether an hour was written.
 */
#include "chart/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/Clock.h"

namespace pellucor::chart {

namespace {

// The decimal digits of a finite, non-negative value: value = 0.d1d2d3... ×
// 10^pointPos. 17 significant digits hold every double exactly enough for
// display rounding; an all-zero digit string means the value is 0.
struct Decimal {
    std::string digits;  // no leading zeros unless the value is 0
    // 1234.5 has the digits 12345 and then zeros, with pointPos 4. 0.05 starts with the 5 and has
    // pointPos -1: zeros right after the point are not stored.
    int pointPos = 0;
    bool IsZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

// Lets snprintf convert and picks the digits out of its text. Only 0 to 9 are taken, so the
// decimal character of the C locale does not matter. The value must be finite, because the text of
// infinity or NaN has no exponent to read; both public formatters sort those out first.
Decimal ToDecimal(double absValue) {
    Decimal d;
    if (absValue == 0.0) {
        d.digits = "0";
        d.pointPos = 1;
        return d;
    }
    // The longest text is 17 digits, a point, e, a sign and three exponent digits, 24 characters
    // with the terminating zero.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.16e", absValue);
    // buf: "d.dddddddddddddddde+XX"
    std::string s(buf);
    const auto ePos = s.find('e');
    for (std::size_t i = 0; i < ePos; ++i)
        if (s[i] >= '0' && s[i] <= '9') d.digits.push_back(s[i]);
    // The exponent counts from behind the first digit, pointPos from in front of it, hence the +
    // 1: 1234.5 prints e+03 and gets 4.
    d.pointPos = std::atoi(s.c_str() + ePos + 1) + 1;
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the decimal
// digits (as a reader of the printed number expects, 0.125 -> 0.13).
void RoundDigits(Decimal& d, int keep) {
    // Here the first digit lies beyond even the one that decides the rounding. 0.001 with one
    // fraction place has pointPos -2, so keep is -1 and the result is 0.
    if (keep < 0) {
        d.digits = "0";
        d.pointPos = 1;
        return;
    }
    if (keep >= static_cast<int>(d.digits.size())) return;
    // With keep 0 the first digit alone decides: 0.6 without fraction places loses its digits and
    // gains a carried 1, while 0.4 ends up empty and is set to 0 below.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0) {
            char& c = d.digits[static_cast<std::size_t>(i)];
            if (c == '9') {
                c = '0';
                --i;
            } else {
                ++c;
                break;
            }
        }
        // The carry ran through nothing but nines. 9.996 kept to 3 digits goes from 999 to 000 and
        // then to 1000 with pointPos 2, that is 10.00. There is now one digit more than keep,
        // which FormatScientific cuts off again.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    if (d.digits.empty()) {
        d.digits = "0";
        d.pointPos = 1;
    }
}

// keepAtLeast protects the zeros a picture demands: 500 with 2 to keep becomes 50.
void StripTrailingZeros(std::string& s, std::size_t keepAtLeast) {
    while (s.size() > keepAtLeast && s.back() == '0') s.pop_back();
}

// One section of a picture, parsed.
struct Section {
    enum Kind { Literal, Digit, Point, Exponent };
    struct Item {
        Kind kind;
        std::string text;  // Literal: the text; Exponent: "E+" etc.
        bool zero = false;  // Digit: '0' (always written) or '#'
        int expDigits = 0;  // Exponent: zero-padded width
    };
    std::vector<Item> items;
    bool grouping = false;
    bool scientific = false;
    int intPlaces = 0;   // digit places before the decimal point
    int fracPlaces = 0;  // digit places after it (and after the exponent)
    // #,##0 has four integer places but minInt 1. 0,000 has minInt 4 and writes 7 as 0,007.
    int minInt = 0;      // integer places from the first '0' on
    // 0.0## has minFrac 1, so 2 is written as 2.0 and 2.25 in full.
    int minFrac = 0;     // fraction places up to the last '0'
};

// One pass keeps literals and places in their written order, for Emit to replay, and counts the
// places on the way. A comma leaves no item behind, since separators follow from the digit
// positions and not from where the comma stood.
Section ParseSection(const std::string& pic) {
    Section sec;
    bool seenPoint = false;
    bool seenExponent = false;
    int firstZeroInt = -1;
    std::size_t i = 0;
    auto addLiteral = [&](const std::string& t) {
        if (!sec.items.empty() && sec.items.back().kind == Section::Literal)
            sec.items.back().text += t;
        else
            sec.items.push_back({Section::Literal, t});
    };
    while (i < pic.size()) {
        const char c = pic[i];
        if (c == '"' || c == '\'') {
            // A quote without its partner runs to the end of the section.
            const auto end = pic.find(c, i + 1);
            const auto stop = end == std::string::npos ? pic.size() : end;
            addLiteral(pic.substr(i + 1, stop - i - 1));
            i = end == std::string::npos ? pic.size() : end + 1;
        } else if (c == '0' || c == '#') {
            Section::Item it{Section::Digit, {}};
            it.zero = c == '0';
            sec.items.push_back(it);
            if (!seenPoint && !seenExponent) {
                // Every integer place from the leftmost 0 on is written, even one marked #: 0##
                // turns 5 into 005.
                if (c == '0' && firstZeroInt < 0) firstZeroInt = sec.intPlaces;
                ++sec.intPlaces;
            } else {
                ++sec.fracPlaces;
                if (c == '0') sec.minFrac = sec.fracPlaces;
            }
            ++i;
        } else if (c == '.' && !seenPoint && !seenExponent) {
            seenPoint = true;
            sec.items.push_back({Section::Point, {}});
            ++i;
        } else if (c == ',') {
            sec.grouping = true;
            ++i;
        } else if ((c == 'E' || c == 'e') && !seenExponent && i + 1 < pic.size() &&
                   (pic[i + 1] == '+' || pic[i + 1] == '-')) {
            // An E is an exponent only with a sign right behind it, and only the first time;
            // otherwise it is copied as text.
            seenExponent = true;
            sec.scientific = true;
            Section::Item it{Section::Exponent, pic.substr(i, 2)};
            i += 2;
            while (i < pic.size() && pic[i] == '0') {
                ++it.expDigits;
                ++i;
            }
            // All the zeros are consumed, but at most four count: 0E+00000 writes 100000 as
            // 1E+0005.
            if (it.expDigits > 4) it.expDigits = 4;
            sec.items.push_back(it);
        } else {
            addLiteral(std::string(1, c));
            ++i;
        }
    }
    sec.minInt = firstZeroInt < 0 ? 0 : sec.intPlaces - firstZeroInt;
    return sec;
}

// Quotes stay in the pieces because ParseSection still has to see them; here they only shield a
// semicolon. There is at least one piece, even for an empty picture, so the caller may take the
// first without a check.
std::vector<std::string> SplitSections(const std::string& picture) {
    std::vector<std::string> out;
    std::string cur;
    char quote = 0;
    for (char c : picture) {
        if (quote) {
            if (c == quote) quote = 0;
            cur.push_back(c);
        } else if (c == '"' || c == '\'') {
            quote = c;
            cur.push_back(c);
        } else if (c == ';') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    out.push_back(cur);
    return out;
}

// Writes the digits into the section's places. intDigits fill the integer
// places right-aligned (surplus digits all go to the first place), fracDigits
// the fraction places in order.
std::string Emit(const Section& sec, const std::string& intDigits, const std::string& fracDigits,
                 const std::string& exponentText, const NumberFormatSettings& st) {
    std::string out;
    const int n = static_cast<int>(intDigits.size());
    int intPlace = 0;
    std::size_t fracIndex = 0;
    bool inFraction = false;
    // Index in intDigits of the first digit written by integer place k.
    auto firstDigitOfPlace = [&](int k) { return k == 0 ? 0 : n - (sec.intPlaces - k); };
    auto putIntDigit = [&](int j) {
        out.push_back(intDigits[static_cast<std::size_t>(j)]);
        // A separator follows a digit that has 3, 6 and so on still to come, in 1234567 the 1 and
        // the 4. The last digit has none to come, so no separator lands before the point.
        const int remaining = n - 1 - j;
        if (sec.grouping && remaining > 0 && remaining % 3 == 0) out.push_back(st.thousandSeparator);
    };
    for (const auto& it : sec.items) {
        switch (it.kind) {
            case Section::Literal:
                out += it.text;
                break;
            case Section::Point:
                // A picture without integer places (".00") still writes the
                // integer digits, here in front of the point: 5.5 is "5.50".
                if (!inFraction && sec.intPlaces == 0)
                    for (int j = 0; j < n; ++j) putIntDigit(j);
                inFraction = true;
                // 5 under 0.## has had its fraction zeros stripped and comes out as 5, without a
                // dangling point.
                if (!fracDigits.empty()) out.push_back(st.decimalSeparator);
                break;
            case Section::Exponent:
                inFraction = true;
                out += exponentText;
                break;
            case Section::Digit:
                if (!inFraction) {
                    // Five digits in four places: place 0 takes digits 0 and 1, the others one
                    // each. One digit in four places: the ranges of places 0 to 2 end at 0 or
                    // below and write nothing, and place 3 writes the digit.
                    const int k = intPlace++;
                    const int from = std::max(0, firstDigitOfPlace(k));
                    const int to = n - (sec.intPlaces - k - 1);  // exclusive
                    for (int j = from; j < to; ++j) putIntDigit(j);
                } else {
                    if (fracIndex < fracDigits.size()) out.push_back(fracDigits[fracIndex]);
                    ++fracIndex;
                }
                break;
        }
    }
    return out;
}

// Rounds once, before the digits are split at the point, so a carry into the integer part is
// already done. isZero and tooLarge tell FormatFloat what it needs to choose another section or
// format; the sign is also left to it.
std::string FormatFixed(const Section& sec, double absValue, bool& isZero, bool& tooLarge,
                        const NumberFormatSettings& st) {
    Decimal d = ToDecimal(absValue);
    // This reaches exactly to the last fraction place: 1234.567 under 0.00 keeps 4 + 2 digits and
    // becomes 1234.57.
    RoundDigits(d, d.pointPos + sec.fracPlaces);
    isZero = d.IsZero();
    if (isZero) {
        d.digits = "0";
        d.pointPos = 1;
    }
    // 1e18 has 19 integer digits and is given up here. 1e17 passes, and its 18th digit, beyond the
    // 17 of ToDecimal, is filled in as 0.
    if (d.pointPos > 18) {
        tooLarge = true;
        return {};
    }
    std::string intDigits, fracDigits;
    for (int k = 0; k < d.pointPos; ++k)
        intDigits.push_back(k < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(k)] : '0');
    for (int k = 0; k < sec.fracPlaces; ++k) {
        // A negative index means a zero between the point and the first digit: for 0.05, with
        // pointPos -1, place 0 has index -1 and gets 0, place 1 gets the 5.
        const int idx = d.pointPos + k;
        fracDigits.push_back(idx >= 0 && idx < static_cast<int>(d.digits.size())
                                 ? d.digits[static_cast<std::size_t>(idx)]
                                 : '0');
    }
    // Leading zeros are not significant; "0" places bring them back.
    const auto nz = intDigits.find_first_not_of('0');
    intDigits = nz == std::string::npos ? std::string() : intDigits.substr(nz);
    while (static_cast<int>(intDigits.size()) < sec.minInt) intDigits.insert(intDigits.begin(), '0');
    StripTrailingZeros(fracDigits, static_cast<std::size_t>(sec.minFrac));
    return Emit(sec, intDigits, fracDigits, {}, st);
}

// Integer and fraction places together give the significant digits, and the exponent is chosen so
// that the integer places are filled: 12345 under 00.0E+0 keeps 123 and is written 12.3E+3.
std::string FormatScientific(const Section& sec, double absValue, bool& isZero,
                             const NumberFormatSettings& st) {
    const int significant = std::max(1, sec.intPlaces + sec.fracPlaces);
    Decimal d = ToDecimal(absValue);
    RoundDigits(d, significant);
    isZero = d.IsZero();
    int exponent = 0;
    if (isZero) {
        d.digits.assign(static_cast<std::size_t>(significant), '0');
    } else {
        exponent = d.pointPos - sec.intPlaces;
        // Brings the digits to exactly the number of places. 9.999 under 0.00E+0 rounds to 1000
        // with pointPos 2 and is cut to 100, which gives 1.00E+1.
        d.digits.resize(static_cast<std::size_t>(significant), '0');
    }
    const std::string intDigits = d.digits.substr(0, static_cast<std::size_t>(sec.intPlaces));
    std::string fracDigits = d.digits.substr(static_cast<std::size_t>(sec.intPlaces));
    StripTrailingZeros(fracDigits, static_cast<std::size_t>(sec.minFrac));

    std::string expText;
    for (const auto& it : sec.items) {
        if (it.kind != Section::Exponent) continue;
        expText.push_back(it.text[0]);
        // The minus is written whatever the picture says, the plus only for a picture with +: 1000
        // is 1E+3 under 0E+0 and 1E3 under 0E-0.
        if (exponent < 0)
            expText.push_back('-');
        else if (it.text[1] == '+')
            expText.push_back('+');
        std::string digits = std::to_string(std::abs(exponent));
        while (static_cast<int>(digits.size()) < it.expDigits) digits.insert(digits.begin(), '0');
        expText += digits;
        break;
    }
    return Emit(sec, intDigits, fracDigits, expText, st);
}

}  // namespace

// One shared object, created on first use and handed out for writing. A change shows in later
// FormatFloat calls that name no settings.
NumberFormatSettings& DefaultNumberFormatSettings() {
    static NumberFormatSettings settings;
    return settings;
}

NumberFormatSettings SeparatorsForDecimal(char decimalSeparator, const std::string& localeGrouping) {
    NumberFormatSettings s;
    s.decimalSeparator = decimalSeparator;
    // A sign would read as part of the number, a blank breaks multi-line
    // labels apart, and a character beyond ASCII does not fit the picture's
    // one-byte separators.
    const char g = localeGrouping.size() == 1 ? localeGrouping[0] : '\0';
    const bool usable = g > ' ' && g < 0x7f && std::ispunct(static_cast<unsigned char>(g)) && g != '-' &&
                        g != '+' && g != decimalSeparator;
    // The fallback differs from the decimal separator too: a locale that groups with a comma gets
    // a point beside a decimal comma.
    s.thousandSeparator = usable ? g : decimalSeparator == ',' ? '.' : ',';
    return s;
}

// Rounds first and picks the notation afterwards, since a carry can move the point. At precision
// 15, 1e14 is written out and 1e15 becomes 1E15; 0.00001 is still fixed and 0.000001 becomes 1E-6.
std::string FormatFloatGeneral(double value, int precision, const NumberFormatSettings& st) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    std::string sign = value < 0 ? "-" : "";
    Decimal d = ToDecimal(std::fabs(value));
    RoundDigits(d, precision);
    // Returns without the sign, so a negative zero is plain 0.
    if (d.IsZero()) return "0";
    StripTrailingZeros(d.digits, 1);
    const int nd = static_cast<int>(d.digits.size());
    std::string out = sign;
    if (d.pointPos <= precision && d.pointPos >= -4) {
        // fixed: at most `precision` integer digits, value >= 0.00001
        if (d.pointPos <= 0) {
            out += "0";
            out.push_back(st.decimalSeparator);
            out.append(static_cast<std::size_t>(-d.pointPos), '0');
            out += d.digits;
        } else {
            // The stripped zeros are filled in again up to the point: 1200 is held as 12 with
            // pointPos 4.
            for (int k = 0; k < d.pointPos; ++k) out.push_back(k < nd ? d.digits[static_cast<std::size_t>(k)] : '0');
            if (nd > d.pointPos) {
                out.push_back(st.decimalSeparator);
                out += d.digits.substr(static_cast<std::size_t>(d.pointPos));
            }
        }
        return out;
    }
    out.push_back(d.digits[0]);
    if (nd > 1) {
        out.push_back(st.decimalSeparator);
        out += d.digits.substr(1);
    }
    out += "E";
    out += std::to_string(d.pointPos - 1);
    return out;
}

std::string FormatFloat(const std::string& picture, double value) {
    return FormatFloat(picture, value, DefaultNumberFormatSettings());
}

std::string FormatFloat(const std::string& picture, double value, const NumberFormatSettings& st) {
    if (picture.empty() || !std::isfinite(value)) return FormatFloatGeneral(value, 15, st);

    const auto sections = SplitSections(picture);
    const std::string& first = sections[0];
    // An empty section counts as missing: -2 under 0.0;;"none" goes through the first one and
    // becomes -2.0.
    auto sectionOr = [&](std::size_t i) -> const std::string& {
        return i < sections.size() && !sections[i].empty() ? sections[i] : first;
    };
    const bool negative = value < 0;
    const double absValue = std::fabs(value);
    // A negative section of its own replaces the minus: 0.0;(0.0) writes -2 as (2.0).
    const bool ownNegative = negative && sections.size() > 1 && !sections[1].empty();

    auto render = [&](const std::string& pic, bool& isZero, bool& tooLarge) {
        const Section sec = ParseSection(pic);
        return sec.scientific ? FormatScientific(sec, absValue, isZero, st)
                              : FormatFixed(sec, absValue, isZero, tooLarge, st);
    };

    bool isZero = false;
    bool tooLarge = false;
    std::string text = render(negative ? sectionOr(1) : first, isZero, tooLarge);
    if (tooLarge) return FormatFloatGeneral(value, 15, st);
    if (isZero) {
        // A value that is, or rounds to, zero uses the zero section and
        // carries no sign.
        if (sections.size() > 2 && !sections[2].empty()) {
            bool z2 = false, big2 = false;
            return render(sections[2], z2, big2);
        }
        // The negative section's frame must not stay around a zero: -0.001 under 0.00;(0.00) came
        // out as (0.00) and is written again as 0.00.
        if (negative && ownNegative) {
            bool z2 = false, big2 = false;
            return render(first, z2, big2);
        }
        return text;
    }
    // The minus goes in front of the picture's literals too: -5 under "$"0 is -$5.
    if (negative && !ownNegative) text.insert(text.begin(), '-');
    return text;
}

namespace {

// The digits of v's magnitude, at least width of them, after a minus sign
// when v is negative: year -44 in four digits is "-0044", never "0-44".
std::string Pad(long long v, int width) {
    std::string s = std::to_string(v < 0 ? -v : v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    if (v < 0) s.insert(s.begin(), '-');
    return s;
}

}  // namespace

// Letters are matched in either case and taken as runs. Runs of m, d, h, n and s are cut at two,
// and the rest starts a new field: ddd on the 5th writes 05 and then 5.
std::string FormatDateTime(const std::string& picture, double value) {
    // Beyond the calendar (and not a number) there is no date to write.
    if (!IsCalendarDate(value)) return {};
    const platform::DateTime t = platform::DateTime::FromSerial(value);

    std::string out;
    bool afterHour = false;
    std::size_t i = 0;
    auto run = [&](char c) {
        std::size_t n = 0;
        while (i + n < picture.size() && std::tolower(static_cast<unsigned char>(picture[i + n])) == c) ++n;
        return n;
    };
    while (i < picture.size()) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(picture[i])));
        if (c == '"' || c == '\'') {
            const auto end = picture.find(picture[i], i + 1);
            const auto stop = end == std::string::npos ? picture.size() : end;
            out += picture.substr(i + 1, stop - i - 1);
            i = end == std::string::npos ? picture.size() : end + 1;
            continue;
        }
        std::size_t n = 0;
        switch (c) {
            case 'y':
                n = run('y');
                // Two digits are the last two of the year; a year before
                // year 0 keeps its minus sign in both forms.
                out += n <= 2 ? (t.year < 0 ? "-" : "") + Pad(std::abs(t.year) % 100, 2) : Pad(t.year, 4);
                break;
            case 'm':
                n = std::min<std::size_t>(run('m'), 2);
                // The flag outlasts separators and is cleared by the first m: in hh:mm dd.mm the
                // first run gives the minutes, the second the month.
                out += afterHour ? Pad(t.minute, n == 2 ? 2 : 1) : Pad(t.month, n == 2 ? 2 : 1);
                afterHour = false;
                break;
            case 'd':
                n = std::min<std::size_t>(run('d'), 2);
                out += Pad(t.day, static_cast<int>(n));
                break;
            case 'h':
                n = std::min<std::size_t>(run('h'), 2);
                out += Pad(t.hour, static_cast<int>(n));
                afterHour = true;
                break;
            case 'n':
                n = std::min<std::size_t>(run('n'), 2);
                out += Pad(t.minute, static_cast<int>(n));
                break;
            case 's':
                n = std::min<std::size_t>(run('s'), 2);
                out += Pad(t.second, static_cast<int>(n));
                break;
            default:
                // Taken from the picture and not from c, which is lowercased, so a capital T
                // between date and time stays a capital.
                out.push_back(picture[i]);
                n = 1;
                break;
        }
        i += n;
    }
    return out;
}

}  // namespace pellucor::chart
