#!/bin/bash
# Takes the story scenes' screenshots, docs/screenshots/story-*.png, under a virtual display: every scene in
# play under the autopilot, the briefing, each form, the pause and the outcome dialogs, and a few in portrait.
#   tools/scenes/screenshots.sh [BUILD_DIR]
set -e
B=${1:-build/release}
OUT=docs/screenshots
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"
shot() { # size name args...
    local size=$1 name=$2
    shift 2
    timeout 120 xvfb-run -a -s "-screen 0 ${size/x/x}x24" "$B/zarnovik" --size "$size" --data-dir "$TMP/$name" \
        --screenshot "$OUT/story-$name.png" "$@" >/dev/null 2>&1 || echo "no screenshot: $name"
}
brief='{"t": 0.5, "click": "Canvas/Briefing/Story/Next"}
{"t": 3.5, "click": "Canvas/Briefing/Tips/Next"}
{"t": 7.0, "click": "Canvas/Mission/Play"}'
printf '%s\n{"t": 8, "joystick": [0.1, 1], "for": 2.5}\n' "$brief" > "$TMP/boy.jsonl"
printf '%s\n{"t": 8, "click": "Canvas/Forms"}\n{"t": 9, "joystick": [0.1, 1], "for": 2.5}\n{"t": 11.6, "click": "Canvas/Controls/WolfBoy/Punch"}\n' "$brief" > "$TMP/wolfboy.jsonl"
printf '%s\n{"frame": 480, "joystick": [1, 0]}\n{"frame": 528, "joystick": [0, 0]}\n{"t": 9.5, "click": "Canvas/Controls/Boy/Fire"}\n{"t": 9.7, "click": "Canvas/Controls/Boy/Fire"}\n' "$brief" > "$TMP/guard.jsonl"
printf '%s\n{"t": 8.5, "click": "Canvas/HUD/Corner/Pause"}\n' "$brief" > "$TMP/pause.jsonl"
{ printf '%s\n{"t": 22, "joystick": [0.12, 0]}\n' "$brief"; for i in $(seq 0 99); do echo "{\"t\": $(echo "22.5 + 0.25 * $i" | bc), \"click\": \"Canvas/Controls/Boy/Fire\"}"; done; } > "$TMP/dog.jsonl"

for s in level1 level2 level3 level4 level5 level6 level7 level8 level9 level10 level11 level12 level13 level14 \
         level15 level16 survival1 survival2 survival3 police; do
    shot 1280x720 "play-$s" --scene "$s" --autoplay --seconds 16
done
shot 1280x720 briefing-story --scene level1 --seconds 2
printf '{"t": 0.5, "click": "Canvas/Briefing/Story/Next"}\n{"t": 3.5, "click": "Canvas/Briefing/Tips/Next"}\n' > "$TMP/cards.jsonl"
shot 1280x720 briefing-tips --scene level1 --seconds 3.4 --input "$TMP/cards.jsonl"
shot 1280x720 briefing-mission --scene level1 --seconds 9 --input "$TMP/cards.jsonl"
shot 1280x720 form-boy --scene level3 --seconds 11 --input "$TMP/boy.jsonl"
shot 1280x720 form-wolfboy --scene level12 --seconds 11.8 --input "$TMP/wolfboy.jsonl"
shot 1280x720 form-wolf --scene level5 --autoplay --seconds 12
shot 1280x720 outcome-success --scene level2 --autoplay --seconds 120
shot 1280x720 outcome-police --scene level2 --seconds 20 --input "$TMP/guard.jsonl"
shot 1280x720 outcome-dog --scene level6 --seed 4 --seconds 60 --input "$TMP/dog.jsonl"
shot 1280x720 outcome-gameover --scene police --seconds 60 --input "$TMP/boy.jsonl"
shot 1280x720 paused --scene level3 --seconds 9 --input "$TMP/pause.jsonl"
shot 720x1280 portrait-paused --scene level3 --seconds 9 --input "$TMP/pause.jsonl"
shot 720x1280 portrait-briefing --scene level3 --seconds 2
shot 720x1280 portrait-play --scene level8 --autoplay --seconds 16
shot 720x1280 portrait-success --scene level1 --autoplay --seconds 120
shot 720x1280 portrait-wolf --scene level1 --autoplay --seconds 12
