# Shared by the scripts: where things are, and how Wine and the virtual display are run.
set -o pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# VELKOR_JOBS sets how many compilers run at once (the cores, by default).
jobs=${VELKOR_JOBS:-$(nproc 2>/dev/null || echo 2)}
build="$root/build"

# Configures and builds one tree: build_tree DIR [cmake options...]
build_tree() {
  configure_tree "$@" || return 1
  make_tree "$1"
}

# configure_tree DIR [cmake options...]
configure_tree() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$dir.configure.log" 2>&1 ||
    { mkdir -p "$dir"; cat "$dir.configure.log"; return 1; }
}

# make_tree DIR [TARGET...]: builds a configured tree, all of it or the targets named.
make_tree() {
  local dir=$1
  shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  # The filter prints what is left of the build's output; the build's own status is kept.
  local status=0
  cmake --build "$dir" -j "$jobs" "${targets[@]}" 2>&1 |
    { grep -vE '^\[ *[0-9]+%\]|^make|^Consolidate|^-- ' || true; } || status=$?
  return "$status"
}

build_win32() {
  mkdir -p "$build"
  build_tree "$build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DVELKOR_DIST="$root/dist"
}

# A Wine prefix of our own, made once. VELKOR_WINE_FONTS=stock makes it as a trader's fresh one is,
# without the font replacement below (give it a VELKOR_WINEPREFIX of its own).
wine_env() {
  export WINEPREFIX="${VELKOR_WINEPREFIX:-$build/wineprefix}"
  export WINEARCH=win32 WINEDEBUG=-all
  export LC_ALL="${VELKOR_LOCALE:-ru_RU.UTF-8}"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    # Wine has no MS Sans Serif with Cyrillic letters and falls back to a wide font, which pushes
    # the fourth tab out of the strip; a condensed face keeps the window's proportions.
    [ "${VELKOR_WINE_FONTS:-}" = stock ] ||
      wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS Sans Serif' \
        /d 'DejaVu Sans Condensed' /f >/dev/null 2>&1 || true
    wineserver -w || true
  fi
}

# Starts a virtual display on a free number and exports DISPLAY; stop_display ends it. Several
# checkouts may run their tests at once: a number is taken only when our own server holds its
# lock, so two runs never share a display (and each other's keys and focus).
xvfb_pid=""
start_display() {
  local n
  for n in $(seq "${VELKOR_DISPLAY_FIRST:-90}" 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null &&
      [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb_pid" ]; then
      export DISPLAY=":$n"
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  echo "no free display number" >&2
  return 1
}

stop_display() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
