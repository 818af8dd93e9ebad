#!/usr/bin/env bash
# Pictures of the interface templates as a 1080 x 2400 phone with a 120-pixel notch shows them,
# for looking at by eye: each popup, the gate, the three keyboards and the tutorial's first and
# last pages. Usage: tools/ui-templates/screenshots.sh [OUT_DIR] (default build/ui-shots); the
# program must be built (build/bin/dalbo-phone).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
program="$root/build/bin/dalbo-phone"
out="${1:-$root/build/ui-shots}"
[[ -x "$program" ]] || { echo "build the program first: ./dalbo build" >&2; exit 2; }
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

shoot() {  # template name script-lines...
  local template="$1" name="$2"
  shift 2
  printf '%s\n' "$@" quit >"$data/$name.txt"
  SDL_AUDIODRIVER=dummy "$program" --headless --screen 1080x2400 --safe-area 0,120,0,0 --data-dir "$data/app" \
    --template "$template" --script "$data/$name.txt" >"$data/$name.log" 2>&1 ||
    { echo "$template failed, see its log:" >&2; cat "$data/$name.log" >&2; exit 1; }
  echo "$out/$name.png"
}

shoot UI/Popup/PopupCommon popup_common "wait 1s" "screenshot $out/popup_common.png"
shoot UI/Popup/PopupMainCommon popup_main_common "wait 1s" "screenshot $out/popup_main_common.png"
shoot UI/Popup/PopupEvent popup_event "wait 1s" "screenshot $out/popup_event.png"
shoot UI/Popup/PopupKidsLock popup_kids_lock "wait 1s" "screenshot $out/popup_kids_lock.png"
shoot UI/Main/KeyPad keypad_phone "wait 0.5s" "tap /KeyPad/Board/Keys/4" "wait 0.15s" "screenshot $out/keypad_phone.png"
shoot UI/Main/KeyPad keypad_piano "wait 0.5s" "tap /KeyPad/Board/NextBtn" "wait 0.5s" "tap /KeyPad/Board/Keys/7" \
  "wait 0.15s" "screenshot $out/keypad_piano.png"
shoot UI/Main/KeyPad keypad_xylophone "wait 0.5s" "tap /KeyPad/Board/PrevBtn" "wait 0.5s" "screenshot $out/keypad_xylophone.png"
shoot UI/Tutorial/Tutorial tutorial_1 "wait 0.5s" "screenshot $out/tutorial_1.png"
shoot UI/Tutorial/Tutorial tutorial_5 "wait 0.5s" "tap /Tutorial/Buttons/NextBtn" "wait 0.4s" "tap /Tutorial/Buttons/NextBtn" \
  "wait 0.4s" "tap /Tutorial/Buttons/NextBtn" "wait 0.4s" "tap /Tutorial/Buttons/NextBtn" "wait 0.4s" "screenshot $out/tutorial_5.png"
shoot UI/Common/SafeAreaPanels safe_area "wait 0.2s" "screenshot $out/safe_area.png"
