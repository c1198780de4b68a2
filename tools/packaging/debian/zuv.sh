#!/bin/sh
# Starts ZUV's app, /usr/lib/zuv/zuv. JUCE's window system opens the X
# libraries itself and crashes where one is missing, or where there is no
# display to open the window on. The package only recommends the libraries
# (zuv-render and the plug-ins need none), so whatever is missing is named
# here instead, with the packages to install.
# scripts/package-deb.sh fills in the libraries, as SONAME=PACKAGE.
libraries="@LIBRARIES@"
ready=1

# Without the loader's cache there is nothing to look in: the app decides.
known="$(/sbin/ldconfig -p 2>/dev/null)" || known=""
if [ -n "$known" ]; then
    missing=""
    packages=""
    for entry in $libraries; do
        soname="${entry%%=*}"
        case "$known" in
            *"$soname (libc6,x86-64)"*) continue ;;
        esac
        found=""
        saved_ifs="$IFS"
        IFS=:
        for dir in ${LD_LIBRARY_PATH:-}; do
            [ -n "$dir" ] && [ -e "$dir/$soname" ] && found=1
        done
        IFS="$saved_ifs"
        [ -n "$found" ] && continue
        missing="$missing $soname"
        packages="$packages ${entry#*=}"
    done
    if [ -n "$missing" ]; then
        echo "zuv: the app's window needs X libraries this system does not have:$missing" >&2
        echo "zuv: install them with: sudo apt install$packages" >&2
        ready=""
    fi
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "zuv: there is no X display to open the app's window on (DISPLAY is not set)" >&2
    ready=""
fi
if [ -z "$ready" ]; then
    echo "zuv: zuv-render and the plug-ins need neither (man zuv-render)" >&2
    exit 1
fi
exec /usr/lib/zuv/zuv "$@"
