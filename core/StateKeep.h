#pragma once
// What a command gives back when its outcome is refused after it has run: a
// simulation that gave no numbers, or results recomputed with data they do
// not belong to. Taken when the command starts, put back by Restore: the
// program state, what the parameter window shows, and the fit files the
// command renewed (held meanwhile, see HoldFileWrites, and dropped).
#include <array>
#include <memory>
#include <string>

#include "core/Bounded.h"
#include "core/ProgramState.h"

namespace pellucor {

class HoldFileWrites;

class StateKeep {
public:
    // Takes the state and the parameter window's texts and boxes. The fit
    // files held before are written first, unless an enclosing StateKeep
    // holds them (they are its to give back); from now on they are held.
    StateKeep();
    // The files held since are written (when no enclosing hold is left).
    ~StateKeep();
    StateKeep(const StateKeep&) = delete;
    StateKeep& operator=(const StateKeep&) = delete;

    // Drops the held files, puts the state and the parameter window back and
    // shows the options and sample area they hold again.
    void Restore();

private:
    struct Row {
        std::string start, end, error;
        bool fixed = false, sign = false, search = false;
    };
    std::unique_ptr<const ProgramState> state_;
    std::array<Row, MaxParams + 1> rows_;
    std::string chiText_, errorText_;
    std::unique_ptr<HoldFileWrites> hold_;
};

}  // namespace pellucor
