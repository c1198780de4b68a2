#!/usr/bin/env bash
# Compiles single files for errors only, with the flags of the editor tests
# (JUCE, the product and GoogleTest on the include path): a quick check while
# a full build would take minutes. Usage: tools/dev/syntax-check.sh BUILD_DIR FILE...
# BUILD_DIR is a configured build folder (it writes compile_commands.json).
set -euo pipefail
build="$1"; shift
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
command="$(/usr/bin/python3 - "$build/compile_commands.json" "$root" <<'PY'
import json, shlex, sys
for entry in json.load(open(sys.argv[1])):
    if entry["file"].endswith("tests/gui/GuiTestMain.cpp"):
        args = shlex.split(entry["command"])
        keep, skip = [], False
        for a in args:
            if skip: skip = False; continue
            if a in ("-o", "-c"): skip = True; continue
            keep.append(a)
        # This checkout's sources come before the build's own.
        keep.insert(1, "-I" + sys.argv[2])
        print(shlex.join(keep))
        break
PY
)"
status=0
for file in "$@"; do
    echo "== $file"
    eval "$command -fsyntax-only $(printf '%q' "$file")" || status=1
done
exit $status
