# Sourced by the checks that start the game. menu_screenshot WORK COMMAND...: runs COMMAND with
# the game's arguments for an offscreen screenshot of the main menu (data folder, picture and
# log in WORK) and fails unless the picture shows the art pack; prints the picture's size.
menu_screenshot() {
  local work=$1 size
  shift
  if ! env -u DISPLAY -u WAYLAND_DISPLAY "$@" --data-dir "$work/data" --screenshot "$work/shot.png" \
         --after 5 --lang en --seed 1 >"$work/run.log" 2>&1; then
    cat "$work/run.log" >&2; echo "the program failed" >&2; return 1
  fi
  if grep -q "no art pack" "$work/run.log"; then
    cat "$work/run.log" >&2; echo "the program did not find its art pack" >&2; return 1
  fi
  size=$(stat -c %s "$work/shot.png")
  # The main menu drawn from the art pack; without pictures and texts it is a few flat colours.
  if [ "$size" -le 30000 ]; then
    echo "the screenshot ($size bytes) shows next to nothing" >&2; return 1
  fi
  echo "$size"
}
