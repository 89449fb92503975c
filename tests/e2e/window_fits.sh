#!/usr/bin/env bash
# The window as a trader's fonts draw it: run under the project's prefix and under a fresh one
# (VELKOR_WINE_FONTS=stock, a VELKOR_WINEPREFIX of its own), Velkor beside the practice terminal
# with the take-profit placed and the stop waiting, every tab shot for the eye. Checked here:
# the seven tab captions fit on the strip (no scroll arrows), and no two texts of the first tab
# overlap.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/exit_session.bash"
trap 'wineserver -k 2>/dev/null || true' EXIT
fonts=${VELKOR_WINE_FONTS:-project}

# The visible texts (labels) as "left top right bottom text", one a line.
texts() {
  probe dump "$title" | awk -F'|' '$1 == "Static" && $4 == 1 && $2 != "" {
    split($5, r, ","); print r[1], r[2], r[1] + r[3], r[2] + r[4], $2 }'
}
# Two of them overlap: printed, one pair a line.
overlaps() {
  texts | awk '{ l[NR] = $1; t[NR] = $2; r[NR] = $3; b[NR] = $4; $1 = $2 = $3 = $4 = ""; s[NR] = $0 }
    END { for (i = 1; i <= NR; i++) for (j = i + 1; j <= NR; j++)
      if (l[i] < r[j] && l[j] < r[i] && t[i] < b[j] && t[j] < b[i]) print s[i] " /" s[j] }'
}
no_overlap() {
  local found
  found=$(overlaps)
  [ -z "$found" ] || { echo "$found" >&2; return 1; }
}
# The tab control's scroll arrows are an up-down in the strip of tab captions, above every page.
no_tab_arrows() {
  [ -z "$(probe dump "$title" | awk -F'|' '$1 == "msctls_updown32" && $4 == 1 {
    split($5, r, ","); if (r[2] < 20) print }')" ]
}

start_exit_session window_fits
press F2
check "position 2" wait_until 5 position_is RIZ1 2
check "the take-profit placed" wait_until 5 window_shows "$title" \
  "тейк: выставлен, продажа 2 по 150110"
check "the seven tabs fit on the strip" no_tab_arrows
check "no text of the first tab over another" no_overlap
shot "window_fits_${fonts}_work"
tab_x=(25 90 165 238 297 352 402)
for n in 2 3 4 5 6 7; do
  front "$velkor" "${tab_x[$n - 1]}" 10
  shot "window_fits_${fonts}_tab$n"
  check "no text of tab $n over another" no_overlap
done
front "$velkor" "${tab_x[0]}" 10
press F7
check "flat" wait_until 5 position_is RIZ1 0
check "nothing of ours left" wait_until 5 orders_are ""
end_exit_session window_fits
