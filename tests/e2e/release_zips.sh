#!/usr/bin/env bash
# The release zips as a trader downloads them: scripts/release makes both; each holds exactly the
# files a trader needs and sums that match them; their programs need no DLL of the toolchain and
# carry no symbols (those are kept beside the zips). Then the unpacked practice zip runs: the
# start-up checks pass from it, and its Velkor shows its version on the settings tab, whose
# controls are drawn in the visual style on the tab's own colour.
source "$(dirname "$0")/lib.sh"
out=$(new_workdir release)
zips="$out/zips"
if ! VELKOR_RELEASE_OUT="$zips" "$root/scripts/release" >"$out/release.log" 2>&1; then
  cat "$out/release.log"
  echo "release_zips: scripts/release failed"
  exit 1
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/win32/CMakeCache.txt")
trader="Velkor-$version"
practice="Velkor-practice-$version"

# files ZIP: the files a zip holds, one a line, in a fixed order.
files() { unzip -Z1 "$1" | grep -v '/$' | LC_ALL=C sort; }

# same_lines A B: two texts with the same lines; tells the difference when not.
same_lines() {
  [ "$1" = "$2" ] && return 0
  diff <(echo "$2") <(echo "$1") | sed 's/^/       /'
  return 1
}

check "both zips made" test -f "$zips/$trader.zip" -a -f "$zips/$practice.zip"
check "the zips are whole" unzip -tqq "$zips/$trader.zip"
check "the practice zip is whole" unzip -tqq "$zips/$practice.zip"
check "the zips' sums match" bash -c "cd '$zips' && sha256sum --quiet -c SHA256SUMS.txt"
check "Velkor's zip holds Velkor.exe and its readme" same_lines "$(files "$zips/$trader.zip")" \
  "$trader/SHA256SUMS.txt
$trader/Velkor.exe
$trader/readme.txt"
check "the practice zip holds the practice folder" same_lines "$(files "$zips/$practice.zip")" \
  "$practice/SHA256SUMS.txt
$practice/TRANS2QUIK.DLL
$practice/Velkor.exe
$practice/options.ini
$practice/quik-5.12/info.exe
$practice/quik-5.17/info.exe
$practice/quik-5.18/info.exe
$practice/quik-5.19/info.exe
$practice/quik/info.exe
$practice/quik/quikctl.exe
$practice/readme.txt"

unpacked="$out/unpacked"
mkdir -p "$unpacked"
unzip -q "$zips/$trader.zip" -d "$unpacked"
unzip -q "$zips/$practice.zip" -d "$unpacked"
for folder in "$trader" "$practice"; do
  check "$folder: its files' sums match" \
    bash -c "cd '$unpacked/$folder' && sha256sum --quiet -c SHA256SUMS.txt"
done

mapfile -t programs < <(cd "$unpacked" && find . -type f \( -name '*.exe' -o -name '*.DLL' \) |
  LC_ALL=C sort)

# toolchain_dlls PROGRAM: the DLLs it imports that come with the compiler, not with Windows.
toolchain_dlls() {
  i686-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | grep -i '^lib' || true
}
# symbols_split PROGRAM: no debug information inside, and its symbol file beside the zips.
symbols_split() {
  local link
  if i686-w64-mingw32-objdump -h "$1" | grep -q ' \.debug_'; then
    echo "       $1 carries its symbols"
    return 1
  fi
  # The link's name, from the text column of the section's dump.
  link=$(i686-w64-mingw32-objdump -s -j .gnu_debuglink "$1" 2>/dev/null |
    sed -n 's/^ [0-9a-f]* .\{35\}  //p' | tr -d '\n' | grep -o '^.*\.debug' || true)
  if [ -z "$link" ] || [ -z "$(find "$zips/symbols-$version" -name "$link")" ]; then
    echo "       $1 links to no symbol file kept (${link:-none})"
    return 1
  fi
}
no_toolchain_dll() {
  local program found status=0
  for program in "${programs[@]}"; do
    found=$(toolchain_dlls "$unpacked/$program")
    [ -z "$found" ] && continue
    echo "       $program imports $found"
    status=1
  done
  return "$status"
}
all_symbols_split() {
  local program status=0
  for program in "${programs[@]}"; do
    symbols_split "$unpacked/$program" || status=1
  done
  return "$status"
}
check "no program needs a DLL of the toolchain" no_toolchain_dll
check "every program's symbols kept beside the zips" all_symbols_split

# windows_text FILE: UTF-8 with its mark and CR LF line ends, as Notepad reads it.
windows_text() {
  [ "$(head -c 3 "$1" | od -An -tx1 | tr -d ' \n')" = efbbbf ] && ! grep -qv $'\r$' "$1"
}
check "Velkor's readme is a Windows text" windows_text "$unpacked/$trader/readme.txt"
check "the practice readme is a Windows text" windows_text "$unpacked/$practice/readme.txt"
check "Velkor's readme names TRANS2QUIK.DLL and the version" bash -c \
  "grep -q 'TRANS2QUIK.DLL' '$unpacked/$trader/readme.txt' &&
   head -n 1 '$unpacked/$trader/readme.txt' | grep -qF 'Velkor $version'"
check "the practice settings are the built ones" \
  cmp -s "$unpacked/$practice/options.ini" "$root/build/win32/practice/win32/options.ini"

# The start-up checks, run from the unpacked practice folder.
ln -s "$unpacked/$practice" "$out/practice"
echo "  -- practice_startup.sh from $practice.zip"
check "the unpacked practice folder passes the start-up checks" \
  env VELKOR_E2E_DIST="$out" VELKOR_E2E_WORK="$out/e2e" bash "$root/tests/e2e/practice_startup.sh"

# colour_of XWINDOW X Y: the colour of one pixel of a window.
colour_of() {
  import -window "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- 2>/dev/null |
    awk 'NR == 2 { print $3 }'
}
# all_of_colour XWINDOW X Y W H COLOUR: every pixel of the rectangle has the colour.
all_of_colour() {
  import -window "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- 2>/dev/null |
    awk -v want="$6" 'NR > 1 && $3 != want { bad++ } END { exit !(NR > 1 && bad == 0) }'
}

work="$out/run"
mkdir -p "$work"
cp -r "$unpacked/$practice/." "$work/"
title="Velkor("
check "terminal starts" start_terminal "$work/quik" --paused
start_velkor "$work"
check "window opens" probe wait "$title" 30
check "the settings tab names the version" window_shows "$title" "Velkor $version"
window=$(x_window "$title")
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 20 12 click 1
xdotool key Right
sleep 0.5
# Above the frame line of the group "Котировки", right of its caption, a group in the visual style
# shows only what lies behind it, which it asks the window for: that must be the tab's body, as at
# an empty spot of the tab, not the window's face.
group=$(probe dump "$title" | awk -F'|' '$2 == "Котировки" { print $5; exit }')
IFS=, read -r x y w h <<<"${group:-0,0,0,0}"
body=$(colour_of "$window" 200 190)
check "a group in the visual style is drawn on the tab's colour ($body)" \
  all_of_colour "$window" $((x + 70)) $((y + 1)) $((w - 80)) 4 "$body"
screenshot release_settings_tab
stop_velkor "$title"
stop_terminal "$work/quik"
finish release_zips
