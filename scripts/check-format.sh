#!/usr/bin/env bash
# Fails when clang-format (with .clang-format) would change any C or C++
# source git tracks, and names the files. Usage: scripts/check-format.sh [--fix]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
"$here/scripts/install-missing.sh" clang-format git >/dev/null
mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.c')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${sources[@]}"
    exit 0
fi
changed=()
for f in "${sources[@]}"; do
    clang-format "$f" | cmp -s - "$f" || changed+=("$f")
done
if [ "${#changed[@]}" -gt 0 ]; then
    echo "the formatter would change these files (scripts/check-format.sh --fix):"
    printf '  %s\n' "${changed[@]}"
    exit 1
fi
echo "every source is as the formatter leaves it (${#sources[@]} files)"
