# Sourced by the bench scripts: start_xvfb SIZE [XVFB OPTION...] starts a server of our own on
# a free display and sets `number` (its display number) and `xpid` (its process id, by which
# the caller stops it).
start_xvfb() {
    local size=$1 fd
    shift
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 "${size}x24" -nolisten tcp "$@" >/dev/null 2>&1 &
    xpid=$!
    number=""
    for _ in $(seq 100); do
        number=$(timeout 0.1 head -n1 "/proc/self/fd/$fd" 2>/dev/null || true)
        [ -n "$number" ] && break
    done
    exec {fd}>&-
    [ -n "$number" ] || { kill "$xpid"; echo "Xvfb did not start" >&2; exit 1; }
}
