# The message box's window on the X display (a box captioned "Error"), for the end-to-end
# scripts that answer boxes; sourced after e2e.sh.
#   box_place     "x y width height" of the box while it shows, nothing otherwise
#   box_shown     whether the box shows
#   box_id        the box's window id, as xwininfo prints it
#   box_focused   whether the box has the keyboard's focus
#   box_button    "x y" of the middle of the box's button on the screen, once the box shows
#                 it (a box is on the screen before it has drawn itself); fails after $limit

box_place() {
  xwininfo -name Error 2>/dev/null | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} /Map State: IsViewable/{shown=1} END{if (shown) print x, y, w, h}'
}
box_shown() { [ -n "$(box_place)" ]; }
box_id() { xwininfo -name Error 2>/dev/null | awk '/Window id:/{print $4}'; }
box_focused() {
  local focus box
  focus=$(xscreen focus)
  box=$(box_id)
  [[ "$focus" == 0x* && -n "$box" ]] && ((focus == box))
}
box_button() {
  # shellcheck disable=SC2034 # read by the step wait_for runs
  local place middle
  # shellcheck disable=SC2016,SC2154
  wait_for 'place=$(box_place) && [ -n "$place" ] && middle=$(xscreen button $place 2>/dev/null)' "$limit" || return 1
  echo "$middle"
}
