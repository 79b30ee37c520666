#!/usr/bin/env bash
# Renews what the guard tests compare with, after a change that is meant to
# change it: the menu listings (tests/data/menus), the pictures of the
# reaction-model windows at their start size (tests/data/windows), the result
# files of fits (tests/data/results/batch, tests/data/results/main_road) and
# the circuit elements' values and derivatives (tests/data/elements).
# It builds and runs those tests; where one meets a difference it leaves what
# it got under <build>/test-output/actual/, and this script copies that over
# the stored files. The tests themselves never write into tests/data.
# Review what changed (git status tests/data, git diff) before committing.
#
# Usage: tests/update_expected.sh [build folder]      (default: <source>/build)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$source_dir/build}
actual=$build/test-output/actual
guards='^(ModelFrameTest\.ScreenshotsOfEveryWindowAtItsStartSize|LumarestShellTest\.BothProgramsShowTheCommandsTheyAlwaysShowed|BatchRunTest\.ResultFilesOfFitsAreTheStoredOnes|MainRoadTest\.OpenFitSaveAndExitEndToEnd|CircuitElementsTest\.ValuesAndDerivativesOfEveryElementAreTheStoredOnes)$'

cmake --build "$build" --target test_kinetics_windows test_circuitapp test_circuitapp_batch test_mainwindow test_core
rm -rf "$actual" "$build/test-output/diff"
# The tests fail where they differ; what they left is what is wanted here.
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest -R "$guards" --output-on-failure > /dev/null) || true
if [ ! -d "$actual" ]; then
  echo "Nothing differs from the stored files."
  exit 0
fi
(cd "$actual" && find . -type f | sed 's|^\./||' | sort) | while read -r file; do
  mkdir -p "$source_dir/tests/data/$(dirname "$file")"
  cp "$actual/$file" "$source_dir/tests/data/$file"
  echo "renewed tests/data/$file"
done
# Run them again: they must pass now (a failure left here is not a stored file's).
cd "$build" && QT_QPA_PLATFORM=offscreen ctest -R "$guards" --output-on-failure
