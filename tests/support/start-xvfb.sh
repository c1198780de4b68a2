# Sourced by the test scripts that need an X display of their own:
# start_xvfb WIDTHxHEIGHT starts Xvfb on the first free display from :90 on
# and waits for its socket; it sets $display and $xvfb (the server's pid),
# and returns 1 when no display is free. The caller stops the server.
start_xvfb() {
    display=""
    for n in $(seq 90 140); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
    done
    [ -n "$display" ] || return 1
    Xvfb "$display" -noreset -screen 0 "$1x24" -nolisten tcp > /dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X${display#:}" ] && break
        sleep 0.05
    done
}
