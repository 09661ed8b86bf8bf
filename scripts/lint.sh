#!/usr/bin/env bash
# Checks every C++ source of the tree against .clang-format and .clang-tidy,
# and every Python file against black and flake8; any difference or warning
# fails. clang-tidy reads the compile commands of
# the builds: build/ (or $LUMORA_BUILD_DIR) for everything the Linux edition
# compiles, and build-windows/ (or $LUMORA_WINDOWS_BUILD_DIR) for the sources
# only the Windows edition compiles, read with the MinGW-w64 headers. Run it
# after both builds. A unit unchanged since it last passed is not checked
# again (scripts/tidy_units.py keeps the verdicts outside the checkout).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_BUILD_DIR:-$top/build}
windows=${LUMORA_WINDOWS_BUILD_DIR:-$top/build-windows}
folders=(app bench devices drives lan platform protocol tests tools ui webui)
cd "$top"

mapfile -t sources < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
clang-format --dry-run --Werror "${sources[@]}" ||
  { echo "sources differ from .clang-format: run clang-format -i on the files named" >&2; exit 1; }
echo "layout: ${#sources[@]} sources as .clang-format has them"

# The Python (the lab, the tools, the benchmarks): black's layout as
# pyproject.toml sets it, and flake8's checks as .flake8 has them.
mapfile -t scripts < <(git ls-files '*.py' 2>/dev/null || find . -name '*.py' -not -path './build*')
black --check --quiet "${scripts[@]}" ||
  { echo "Python sources differ from black's layout: run black on the files named" >&2; exit 1; }
flake8 "${scripts[@]}" || { echo "flake8 found the above in the Python sources" >&2; exit 1; }
echo "Python: ${#scripts[@]} files in black's layout, no flake8 finding"

# The translation units of a build that are the tree's own, not generated.
own_units() {
  python3 - "$1" "$top" "$2" <<'EOF'
import json, sys
commands, top, only = sys.argv[1], sys.argv[2] + "/", sys.argv[3]
for entry in json.load(open(commands)):
    path = entry["file"]
    if path.startswith(top) and not path[len(top):].startswith("build") and only in path:
        print(path)
EOF
}

# Runs clang-tidy over the units on every core, but for those unchanged since
# they last passed; prints each warning once, and fails then.
tidy() {
  local name=$1 database=$2
  shift 2
  python3 "$top/scripts/tidy_units.py" "$name" "$database" "$@"
}

[[ -f $build/compile_commands.json ]] || { echo "no $build/compile_commands.json: build first" >&2; exit 1; }
mapfile -t units < <(own_units "$build/compile_commands.json" "")
checked=$(printf '%s\n' "${units[@]}" | tidy Linux "$build")
echo "clang-tidy, the Linux edition: $checked, no warning"

[[ -f $windows/compile_commands.json ]] ||
  { echo "no $windows/compile_commands.json: build the Windows edition first" >&2; exit 1; }
# clang reads the MinGW-w64 compiler's C++ and system include folders, in
# its order; the compiler's own intrinsics folders stay clang's.
mingw_includes=()
while read -r folder; do
  folder=$(realpath "$folder")
  [[ $folder =~ ^/usr/lib/gcc/.*/include(-fixed)?$ ]] && continue
  mingw_includes+=("--extra-arg=-isystem$folder")
done < <(x86_64-w64-mingw32-g++-posix -xc++ -E -v - </dev/null 2>&1 |
  sed -n '/#include <...> search starts here:/,/End of search list./p' | sed -n 's/^ \(\/.*\)$/\1/p')
# Every C++ unit the Linux build does not compile: the win32/ folders, and
# the programs' and tools' Windows files beside their Linux ones.
mapfile -t units < <(comm -23 <(own_units "$windows/compile_commands.json" .cpp | sort -u) \
  <(own_units "$build/compile_commands.json" "" | sort -u))
checked=$(printf '%s\n' "${units[@]}" | tidy Windows "$windows" --extra-arg=--target=x86_64-w64-mingw32 \
  --extra-arg=-nostdinc++ "${mingw_includes[@]}")
echo "clang-tidy, what only the Windows edition compiles: $checked, no warning"
