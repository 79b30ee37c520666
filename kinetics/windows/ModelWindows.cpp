/*
 * Lists the makers of the reaction-model windows in one constant table, each pairing a name with a
 * function that builds one class; callers walk it in order through ModelWindows, whose span stays
 * valid because the array is static.
 */
#include "kinetics/windows/ModelWindows.h"

#include <type_traits>

#include "kinetics/windows/OptimWindows.h"
#include "kinetics/windows/TCrModelForm.h"
#include "kinetics/windows/TFeModelForm.h"
#include "kinetics/windows/TIronModelForm.h"
#include "kinetics/windows/TNiCrForm.h"
#include "kinetics/windows/TNickelForm.h"
#include "kinetics/windows/TPrimitForm.h"
#include "kinetics/windows/TZnDisolveForm.h"
#include "kinetics/windows/TZnModelForm.h"
#include "kinetics/windows/TZnWinForm.h"

namespace pellucor::kinwin {
namespace {

template <class W>
QWidget* Make(QWidget* owner) {
    // Make returns a plain QWidget*, so this check is what keeps a class outside the
    // TReactionModelForm family from entering the table.
    static_assert(std::is_base_of_v<TReactionModelForm, W>);
    return new W(owner);
}

constexpr ModelWindowMaker kWindows[] = {
    {"PrimitForm", Make<TPrimitForm>},       {"NickelForm", Make<TNickelForm>},
    {"CrModelForm", Make<TCrModelForm>},     {"NiCrForm", Make<TNiCrForm>},
    {"FeModelForm", Make<TFeModelForm>},     {"ZnWinForm", Make<TZnWinForm>},
    {"OptimA2Form", Make<TOptimA2Form>},     {"OptB2Form", Make<TOptB2Form>},
    {"OptimDForm", Make<TOptimDForm>},       {"ZnModelForm", Make<TZnModelForm>},
    {"IronModelForm", Make<TIronModelForm>}, {"ZnDisolveForm", Make<TZnDisolveForm>},
};

}  // namespace

std::span<const ModelWindowMaker> ModelWindows() { return kWindows; }

}  // namespace pellucor::kinwin
