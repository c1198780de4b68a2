#!/usr/bin/env bash
# Sets up and builds ZUV, installs the plug-ins into the user's plug-in folders
# and starts the Standalone app. Without a display it shows ZUV at work
# instead: a built-in demo rendered through both engines into zuv-demo/, with
# a before/after spectrogram picture and the cut per band.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"

"$here/scripts/setup.sh" "$build"

artefacts="$build/ZUV_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/ZUV.vst3" "$HOME/.lv2/ZUV.lv2"
cp -r "$artefacts/VST3/ZUV.vst3" "$HOME/.vst3/"
cp -r "$artefacts/LV2/ZUV.lv2" "$HOME/.lv2/"
echo "== installed $HOME/.vst3/ZUV.vst3 and $HOME/.lv2/ZUV.lv2"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "== no display, so no Standalone app ($artefacts/Standalone/ZUV): rendering the demo instead"
    exec "$build/tools/zuv-render/zuv-render" --demo "$here/zuv-demo"
fi
exec "$artefacts/Standalone/ZUV"
