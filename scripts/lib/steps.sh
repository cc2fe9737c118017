# Sourced by the scripts that CI runs: `step <name> <command...>` runs one
# step, prints its time and, when VORNAK_STEP_LOG names a file, appends
# "<seconds> <name>" to it for .ci/run's summary. A failing step fails the
# script (set -e) after its time is printed.
step() {
  local name="$1" start status=0
  shift
  start=$(date +%s)
  "$@" || status=$?
  local seconds=$(( $(date +%s) - start ))
  printf 'step: %s: %d s%s\n' "$name" "$seconds" "$([ "$status" -eq 0 ] || echo " (failed, exit $status)")"
  if [ -n "${VORNAK_STEP_LOG:-}" ]; then printf '%d %s\n' "$seconds" "$name" >>"$VORNAK_STEP_LOG"; fi
  return "$status"
}
