#!/usr/bin/env bash
# The window as a trader's fonts draw it: run under the project's prefix and under a fresh one
# (VELKOR_WINE_FONTS=stock, a VELKOR_WINEPREFIX of its own), Velkor beside the practice terminal
# with the take-profit placed and the stop waiting, every tab shot for the eye. Checked here:
# the seven tab captions fit on the strip (no scroll arrows), no two texts of a tab overlap, and
# every text of the first tab is drawn whole (its label crosses no other control, the price strip
# included, and stays on the tab): with the exits live, with the trader's order resting, and with
# the longest lines the limits write (the largest order rates, the day's loss past its limit, the
# lock, the kill switch's red lines).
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
# The texts drawn cut. A label sizes itself to its text in its own font (Velkor measures it, as
# only its own process can with that font), so its rectangle is where its text is drawn: printed,
# one a line, each visible text whose rectangle leaves the tab control or crosses another visible
# control (one that holds it, as a group box does, is no obstacle; the price strip, a static
# without text, is one).
cut_texts() {
  probe dump "$title" | awk -F'|' 'NR > 1 && $4 == 1 {
    n++; split($5, r, ","); l[n] = r[1]; t[n] = r[2]; rt[n] = r[1] + r[3]; b[n] = r[2] + r[4]
    k[n] = $1; s[n] = $2
    if ($1 == "SysTabControl32") { tl = l[n]; tt = t[n]; tr = rt[n]; tb = b[n] } }
    END { for (i = 1; i <= n; i++) {
        if (k[i] != "Static" || s[i] == "") continue
        if (l[i] < tl || t[i] < tt || rt[i] > tr || b[i] > tb) print s[i] " / the tab edge"
        for (j = 1; j <= n; j++) {
          if (j == i || (l[j] <= l[i] && t[j] <= t[i] && rt[i] <= rt[j] && b[i] <= b[j])) continue
          if (l[i] < rt[j] && l[j] < rt[i] && t[i] < b[j] && t[j] < b[i])
            print s[i] " / " k[j] " \"" s[j] "\" at " l[j] "," t[j]
        }
      } }'
}
all_drawn_whole() {
  local found
  found=$(cut_texts)
  [ -z "$found" ] || { echo "$found" >&2; return 1; }
}
window_shows_like() { probe dump "$title" | grep -qE -- "\\|$1\\|"; }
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
check "every text of the first tab drawn whole, the exits live" all_drawn_whole
# The trader's own sell of the whole position, resting: the exits make way for it.
press F5
check "the trader's sell said" wait_until 5 window_shows_like "свои заявки 2: [^|]+"
check "every text of the first tab drawn whole, the trader's order resting" all_drawn_whole
press F6 # every order of ours cancelled, before Velkor is restarted
check "the trader's sell cancelled" wait_until 5 test -z "$(order_number S 150060)"

echo "-- the limits' longest lines: the largest rates, the loss limit reached, the lock"
# Velkor closed (it writes every setting at exit), then started with 50 orders a second and 600
# a minute (lines 34, 35), the largest position of 10000 (37) and a loss limit of 100 (42).
stop_velkor "$title"
for line in "34 50" "35 600" "37 10000" "42 100"; do set_line "$work/options.ini" $line; done
start_velkor "$work"
check "window opens" probe wait "$title" 30
probe click "$title" "Запуск" >/dev/null
check "started" wait_until 5 window_shows "$title" "Остановка"
velkor=$(x_window "$title")
check "the rates on the first tab" wait_until 3 window_shows "$title" "заявок 50/с, 600/мин"
# The market far below the long position: the day's loss past its limit, Velkor flattens and
# locks.
ctl "$quik" quotes RIZ1 1000 1010 1000 >/dev/null
check "flat" wait_until 5 position_is RIZ1 0
check "nothing of ours left" wait_until 5 orders_are ""
check "locked" wait_until 5 window_shows "$title" "ОТКРЫТИЕ ЗАКРЫТО"
check "the loss limit reached" wait_until 5 window_shows "$title" "лимит убытка достигнут"
check "a large day" wait_until 5 window_shows_like "день: -[0-9]{6,}"
check "every text of the first tab drawn whole, locked" all_drawn_whole
shot "window_fits_${fonts}_locked"
end_exit_session window_fits
