#!/usr/bin/env bash
# Regenerates the reference reports of every job of jobs.txt (or of the jobs
# named) from a built tree, after a change whose report differences have been
# reviewed:  tests/data/reports/regenerate.sh BUILD_DIR [JOB ...]
# Then review `git diff tests/data/reports` once more before committing.
set -euo pipefail
build=${1:?usage: regenerate.sh BUILD_DIR [JOB ...]}
shift
cmake --build "$build" -j3 --target quorl_reference_tests
filter='Jobs/Reference.*'
if [ $# -gt 0 ]; then
  filter=$(printf 'Jobs/Reference.*/%s:' "$@")
  filter=${filter%:}
fi
QUORL_UPDATE_REFERENCE=1 "$build/tests/quorl_reference_tests" --gtest_brief=1 --gtest_filter="$filter"
