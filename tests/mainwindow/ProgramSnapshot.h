/*
 * Turns the running program into a flat, sorted map from name to text and reports how two such
 * maps differ. Take is the entry point: it lets TakeState write the state fields through Image,
 * adds what it reads from the form, runs TakeControls over the fit windows, and ends with the
 * settings and a digest of the files. Since the values are text copies, a snapshot stays as it was
 * while the program goes on. Differences then compares by key, so the key spellings are shared
 * between the functions here and the callers that pass allowed names.
 */
#pragma once
// A snapshot of everything a person could notice of the program: the state
// field by field (and whole, for what the list leaves out), the main
// window's caption, area label and menu marks, the controls of the fit
// windows, the settings store and the program folder's files. Two
// snapshots are compared field by field; a command that should change
// nothing is checked against it.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>

#include "core/ProgramState.h"
#include "fuzz/FuzzSupport.h"
#include "mainwindow/MainForm.h"
#include "platform/testing/Doubles.h"

namespace pellucor::testing_support {

using Snapshot = std::map<std::string, std::string>;

// The branches have no else, so the StateImage lines at the end are compiled for strings and
// numbers too, though never reached for them; put must therefore accept any T used here.
template <class T>
inline std::string Image(const T& v) {
    // The quotes keep an empty string visible as "" in a report and apart from the "(none)" that
    // Differences writes for a missing key.
    if constexpr (std::is_same_v<T, std::string>) return "\"" + v + "\"";
    if constexpr (std::is_arithmetic_v<T>) {
        std::ostringstream o;
        // 17 significant digits are enough to tell any two different doubles apart; at the default
        // of 6, a change from 100.00001 to 100.00002 would read as 100 both times.
        o.precision(17);
        o << v;
        return o.str();
    }
    // Arrays such as Spectrum.Frequency come through here, compared as one block of bytes: a
    // difference shows that the field changed, not which element.
    fuzz::StateImage m;
    m.put(v);
    return m.bytes();
}

// The program state, one entry per field, named as in the code.
inline void TakeState(Snapshot& out) {
    const ProgramState& st = State();
// #x turns the argument into text, so Run.PlotKind is stored under "State().Run.PlotKind".
// Renaming a field renames its key, and allowed names must follow. Differences also relies on the
// "State()." prefix.
#define PELLUCOR_FIELD(x) out["State()." #x] = Image(st.x)
    PELLUCOR_FIELD(Spectrum.Frequency);
    PELLUCOR_FIELD(Spectrum.ZReal);
    PELLUCOR_FIELD(Spectrum.ZImag);
    PELLUCOR_FIELD(Spectrum.ZRealCalc);
    PELLUCOR_FIELD(Spectrum.ZImagCalc);
    PELLUCOR_FIELD(Spectrum.PointCount);
    PELLUCOR_FIELD(Spectrum.FilePointCount);
    PELLUCOR_FIELD(Spectrum.ExtendedPointCount);
    PELLUCOR_FIELD(Group.GroupCount);
    PELLUCOR_FIELD(Group.GroupMode);
    PELLUCOR_FIELD(Circuit.Code);
    PELLUCOR_FIELD(Params.ParamCount);
    PELLUCOR_FIELD(Params.Kind);
    PELLUCOR_FIELD(Params.Value);
    PELLUCOR_FIELD(Params.Sign);
    PELLUCOR_FIELD(Params.Error);
    PELLUCOR_FIELD(Params.Fixed);
    PELLUCOR_FIELD(Params.SearchSelect);
    PELLUCOR_FIELD(Params.FreeCount);
    PELLUCOR_FIELD(Fit.SampleArea);
    PELLUCOR_FIELD(Fit.ChiSq);
    PELLUCOR_FIELD(Fit.ChiSqDivisor);
    PELLUCOR_FIELD(Fit.ChiSqDof);
    PELLUCOR_FIELD(Fit.PreviousChiSq);
    PELLUCOR_FIELD(Run.IterateMode);
    PELLUCOR_FIELD(Run.MonitorMode);
    PELLUCOR_FIELD(Run.BatchMode);
    PELLUCOR_FIELD(Run.SimulateMode);
    PELLUCOR_FIELD(Run.SearchRequested);
    PELLUCOR_FIELD(Run.UserStartValues);
    PELLUCOR_FIELD(Run.StartValuesApplied);
    PELLUCOR_FIELD(Run.SimulateChoiceCopy);
    PELLUCOR_FIELD(Run.CdcFormFlag);
    PELLUCOR_FIELD(Run.StopRequested);
    PELLUCOR_FIELD(Run.DataLoaded);
    PELLUCOR_FIELD(Run.ModelValid);
    PELLUCOR_FIELD(Run.ParamsValid);
    PELLUCOR_FIELD(Run.ReadyToRun);
    PELLUCOR_FIELD(Run.ResetParamWindow);
    PELLUCOR_FIELD(Run.ResultsComputed);
    PELLUCOR_FIELD(Run.SimulatedResults);
    PELLUCOR_FIELD(Run.KineticData);
    PELLUCOR_FIELD(Run.ResultsFileSet);
    PELLUCOR_FIELD(Run.PerAreaUnits);
    PELLUCOR_FIELD(Run.ExtrapolatedView);
    PELLUCOR_FIELD(Run.KKView);
    PELLUCOR_FIELD(Run.ReadCData);
    PELLUCOR_FIELD(Run.ConductiveSystem);
    PELLUCOR_FIELD(Run.PlotKind);
    PELLUCOR_FIELD(Run.LogBodeZ);
    PELLUCOR_FIELD(Run.LogReIm);
    PELLUCOR_FIELD(History.Iteration);
    PELLUCOR_FIELD(History.IterationCount);
    PELLUCOR_FIELD(Folders.AppFolder);
    PELLUCOR_FIELD(Folders.DataFolder);
    PELLUCOR_FIELD(Folders.ParFolder);
    PELLUCOR_FIELD(Folders.SimDataFolder);
    PELLUCOR_FIELD(Folders.ExportFolder);
    PELLUCOR_FIELD(Folders.SimParFolder);
    PELLUCOR_FIELD(Folders.PicsFolder);
    PELLUCOR_FIELD(Folders.DocFolder);
    PELLUCOR_FIELD(Folders.SampleId);
    PELLUCOR_FIELD(Files.DataFileName);
    PELLUCOR_FIELD(Files.ResultsFileName);
    PELLUCOR_FIELD(Files.LastParFileName);
    PELLUCOR_FIELD(Files.PrintTitle);
    PELLUCOR_FIELD(Files.SelectedSpecName);
    PELLUCOR_FIELD(Files.WrittenAsImpedances);
    PELLUCOR_FIELD(Model.CustomTitles);
    PELLUCOR_FIELD(Model.ChartTitle1);
    PELLUCOR_FIELD(Model.ChartTitle2);
    PELLUCOR_FIELD(Options.SignModeCode);
    PELLUCOR_FIELD(Options.AutoSignZImag);
    PELLUCOR_FIELD(Options.ReverseZImag);
    PELLUCOR_FIELD(Options.Weighting);
    PELLUCOR_FIELD(Options.MaxIterations);
    PELLUCOR_FIELD(Options.MinFreqExponent);
    PELLUCOR_FIELD(Options.MaxFreqExponent);
    PELLUCOR_FIELD(Options.UseSystemLibrary);
    PELLUCOR_FIELD(Options.ScientificFormat);
    PELLUCOR_FIELD(Options.PeriodDecimal);
    PELLUCOR_FIELD(Options.SavePlotFormat);
    PELLUCOR_FIELD(Options.ErrorAsStdDev);
    PELLUCOR_FIELD(Options.NoiseType);
    PELLUCOR_FIELD(Options.NoiseLevelUnity);
    PELLUCOR_FIELD(Options.NoiseLevelModulus);
    PELLUCOR_FIELD(Options.WhiteBackground);
    PELLUCOR_FIELD(Options.AutoSetupMethod);
    // These keys carry no "State()." prefix, so allowing one of them does not by itself excuse a
    // change in "whole state".
    out["options"] = fuzz::OptionsImage();
    out["print layout"] = fuzz::PrintImage();
#undef PELLUCOR_FIELD
    // Whatever the list above leaves out.
    out["whole state"] = fuzz::WholeStateImage();
}

// The person-visible controls of a window: edits, ticks, choices.
inline void TakeControls(const std::string& window, QWidget* w, Snapshot& out) {
    // A null window adds no keys. If it exists in just one of two snapshots, its controls are
    // reported against "(none)".
    if (!w) return;
    // A spin box contains a line edit of its own; it is passed over because the spin box is
    // recorded below by its value. Keys come from object names, so controls in a window need
    // distinct names to be told apart.
    for (auto* e : w->findChildren<QLineEdit*>())
        if (!qobject_cast<QSpinBox*>(e->parentWidget()))
            out[window + "." + e->objectName().toStdString()] = e->text().toStdString();
    // Plain push buttons hold no state, hence the test; radio buttons and check boxes pass it.
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->isCheckable()) out[window + "." + b->objectName().toStdString()] = b->isChecked() ? "ticked" : "clear";
    for (auto* c : w->findChildren<QComboBox*>()) {
        std::string items;
        for (int i = 0; i < c->count(); ++i) items += c->itemText(i).toStdString() + "|";
        // The items are stored with the choice, so a refilled list counts as a change even if the
        // choice stays: B chosen from A and B gives "B of A|B|".
        out[window + "." + c->objectName().toStdString()] = c->currentText().toStdString() + " of " + items;
    }
    for (auto* s : w->findChildren<QSpinBox*>())
        out[window + "." + s->objectName().toStdString()] = std::to_string(s->value());
}

// std::hash is only sure to repeat within one run of the program, so digests must not be kept and
// compared across runs. A file that cannot be opened gives the same digest as an empty one.
inline std::string FileDigest(const std::filesystem::path& p) {
    // Binary mode keeps line ends as they are on disk, so a change from LF to CRLF shows.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return std::to_string(ss.str().size()) + " bytes, " + std::to_string(std::hash<std::string>{}(ss.str()));
}

// The root folder must exist, since the directory iterator throws otherwise.
inline Snapshot Take(mainwindow::TMainForm& f, const std::filesystem::path& root,
              const platform::MemorySettingsStore& settings) {
    Snapshot out;
    TakeState(out);
    out["caption"] = f.windowTitle().toStdString();
    out["area label"] = f.Label1->text().toStdString();
    for (QAction* a : f.findChildren<QAction*>()) {
        // Unnamed actions, such as separators, would all land on the one key "menu.".
        if (a->objectName().isEmpty()) continue;
        // The tick part appears for checkable entries only: "enabled, clear" against plain
        // "enabled".
        out["menu." + a->objectName().toStdString()] =
            std::string(a->isEnabled() ? "enabled" : "disabled") +
            (a->isCheckable() ? (a->isChecked() ? ", ticked" : ", clear") : "");
    }
    for (QCheckBox* c : {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4, f.CheckBox5, f.CheckBox6})
        out["box." + c->objectName().toStdString()] = c->isChecked() ? "ticked" : "clear";
    out["data read from"] = f.OpenDialog1FileName;
    for (const char* w : {"ParForm", "OptForm", "CDCForm", "SAreaForm", "ProsimForm"})
        TakeControls(w, f.FindWindow(w), out);
    for (const auto& [slot, value] : settings.values) out["settings " + slot] = value;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        // The path is relative and written with forward slashes, giving "file data/fifteen.txt"
        // wherever the root lies.
        const std::string name = "file " + std::filesystem::relative(e.path(), root).generic_string();
        // Folders get an entry too, so creating or removing an empty one is noticed.
        out[name] = e.is_directory() ? "folder" : FileDigest(e.path());
    }
    return out;
}

// Returns one line per difference in key order, or an empty string when nothing outside the
// allowed names differs. An allowed key may change but need not.
inline std::string Differences(const Snapshot& before, const Snapshot& after, const std::set<std::string>& allowed) {
    std::string text;
    // The union of both key sets, so that entries which appeared or vanished are found as well as
    // changed ones.
    std::set<std::string> names;
    for (const auto& [k, v] : before) names.insert(k);
    for (const auto& [k, v] : after) names.insert(k);
    for (const std::string& k : names) {
        // Names must match the whole key. Once a "State()." name is allowed, "whole state" is
        // skipped below, and the state is then checked through its separate entries alone.
        if (allowed.count(k)) continue;
        // A field allowed to change changes the image of the whole state too.
        if (k == "whole state" &&
            std::any_of(allowed.begin(), allowed.end(),
                        [](const std::string& a) { return a.rfind("State().", 0) == 0; }))
            continue;
        const auto b = before.find(k);
        const auto a = after.find(k);
        const std::string bv = b == before.end() ? "(none)" : b->second;
        const std::string av = a == after.end() ? "(none)" : a->second;
        if (bv != av) text += "  " + k + ": " + bv + " -> " + av + "\n";
    }
    return text;
}

}  // namespace pellucor::testing_support
