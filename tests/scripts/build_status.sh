#!/usr/bin/env bash
# build_tree keeps the build's own status through its output filter: a throwaway tree whose
# build fails while printing nothing but lines the filter hides must still fail, and one that
# builds must pass.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree with one target that runs `command`, built with plain `make`, whose error lines
# ("make[2]: *** ... Error 1") the filter hides.
write_tree() {
  mkdir -p "$work/$1"
  cat >"$work/$1/CMakeLists.txt" <<TREE
cmake_minimum_required(VERSION 3.20)
project($1 NONE)
add_custom_target(step ALL COMMAND $2)
TREE
}

# Builds a tree through build_tree; sets `status` and `shown` (what the filter let through).
run_build_tree() {
  status=0
  shown=$( (root="$work/$1" build_tree "$work/$1-build" -DCMAKE_MAKE_PROGRAM="$(command -v make)") 2>&1) ||
    status=$?
}

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

write_tree fails false
run_build_tree fails
[ "$status" -ne 0 ] || fail "a failing build returned 0"
[ -z "$shown" ] || fail "the failing build showed lines the filter should hide: $shown"

write_tree builds true
run_build_tree builds
[ "$status" -eq 0 ] || fail "a build that succeeds returned $status: $shown"

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "build_status: a failing build fails, a good one passes"
