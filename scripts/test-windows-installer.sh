#!/usr/bin/env bash
# Checks the Windows setup program under wine: its version resource; a silent install puts both
# programs, the uninstaller and the Start-menu entry in place and registers
# version 4.8.0.0, the installed companion runs, and a silent uninstall takes
# it all away again. Called by test-windows.sh inside its empty network
# namespace, with its session's WINEPREFIX; refuses to start anywhere else.
# Argument: the Windows build folder.
set -euo pipefail
build=${1:?usage: test-windows-installer.sh BUILD_DIR}

if [[ ${LUMORA_EMPTY_NETNS:-} != 1 || -z ${WINEPREFIX:-} ]] || ip -o link show | grep -qv ': lo:'; then
  echo "test-windows-installer: run through scripts/test-windows.sh (empty network namespace, own prefix)" >&2
  exit 1
fi

started=$SECONDS
work=$(mktemp -d "$WINEPREFIX/../lumora-setup.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "installer under wine: FAILED: $*" >&2
  exit 1
}

# A setup program made now from this build, outside the build folder.
cpack --config "$build/CPackConfig.cmake" -G NSIS -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G NSIS"; }
setup=$(find "$work" -maxdepth 1 -name '*-win64.exe' -print -quit)
[[ -n $setup ]] || fail "no setup program made"
# Its version resource, read as Explorer reads it.
LUMORA_SETUP_EXE="Z:$setup" wine "$build/tests/win32/lumora_win32_version_tests.exe" \
  --gtest_filter='*SetupProgram*' </dev/null >"$work/version.log" 2>&1 ||
  { cat "$work/version.log"; fail "the setup program's version resource"; }
grep -q '\[  PASSED  \] 1 test' "$work/version.log" || { cat "$work/version.log"; fail "the version check did not run"; }

name="Varnel Lumora Utility"
instdir="$WINEPREFIX/drive_c/Program Files/$name"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$name"
key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$name"

wine "$setup" /S </dev/null >/dev/null 2>&1 || fail "setup /S exited with $?"
for file in "$instdir/bin/lumora.exe" "$instdir/bin/lumora-cli.exe" "$instdir/Uninstall.exe" \
  "$menu/$name.lnk"; do
  [[ -f $file ]] || fail "not installed: ${file#"$WINEPREFIX"/}"
done
# The Start-menu entry starts the window, not the companion.
strings -a "$menu/$name.lnk" | grep -qi 'bin\\lumora\.exe' || fail "the Start-menu entry does not start lumora.exe"
wine reg query "$key" /v DisplayVersion </dev/null 2>/dev/null | tr -d '\r' | grep -q 'REG_SZ[[:space:]]*4\.8\.0\.0$' ||
  fail "Add or Remove Programs does not list version 4.8.0.0"

version=$(wine "$instdir/bin/lumora-cli.exe" --version </dev/null 2>/dev/null | tr -d '\r') ||
  fail "the installed lumora-cli.exe --version exited with $?"
[[ $version == *4.8.0.0* ]] || fail "the installed lumora-cli.exe --version printed: $version"

# The uninstaller copies itself away and returns at once; its copy does the work.
wine "$instdir/Uninstall.exe" /S </dev/null >/dev/null 2>&1 || fail "Uninstall.exe /S exited with $?"
for ((tries = 0; tries < 150; tries++)); do
  [[ -e $instdir || -e $menu ]] || break
  sleep 0.2
done
[[ ! -e $instdir ]] || fail "left after uninstall: $(find "$instdir" | sed "s|^$WINEPREFIX/||" | tr '\n' ' ')"
[[ ! -e $menu ]] || fail "the Start-menu folder is left after uninstall"
if wine reg query "$key" </dev/null >/dev/null 2>&1; then fail "the uninstall entry is left in the registry"; fi

echo "installer under wine: passed ($((SECONDS - started)) s)"
