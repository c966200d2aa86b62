#!/bin/sh
# Regenerates edit_cases.txt and prtreal_cases.txt, the reference records of
# the edit-descriptor formatter and of the reports' real-number print rule,
# by compiling edit_cases.f90 with gfortran and running it.
#
# Usage: tests/data/gen_edit_cases.sh   (from any directory; needs gfortran)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
fc=${FC:-gfortran}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

cd "$work"
"$fc" -std=f2018 -Wall -ffree-line-length-none -ffpe-summary=none -O0 -o edit_cases "$here/edit_cases.f90"
./edit_cases "$work"
mv "$work/edit_cases.txt" "$here/edit_cases.txt"
mv "$work/prtreal_cases.txt" "$here/prtreal_cases.txt"
echo "wrote $here/edit_cases.txt and $here/prtreal_cases.txt"
