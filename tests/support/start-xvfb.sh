# Sourced by the scripts that need an X display of their own: start_xvfb
# WIDTHxHEIGHT starts Xvfb on a free display from :90 on (clear of a desktop's
# :0, which programs without a DISPLAY reach for) and waits until it listens;
# it sets $display and $xvfb (the server's pid) and returns 1 when no display
# is free. Two scripts may pick the same number at once: the X server's lock
# lets only one of them have it, and the other moves on to the next. The
# caller stops the server.
start_xvfb() {
    display=""
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -noreset -screen 0 "$1x24" -nolisten tcp > /dev/null 2>&1 &
        xvfb=$!
        for _ in $(seq 1 100); do
            kill -0 "$xvfb" 2>/dev/null || break
            [ -e "/tmp/.X11-unix/X$n" ] && [ "$(tr -d '[:space:]' < "/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb" ] && break
            sleep 0.05
        done
        if kill -0 "$xvfb" 2>/dev/null && [ "$(tr -d '[:space:]' < "/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb" ]; then
            display=":$n"
            return 0
        fi
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    done
    return 1
}
