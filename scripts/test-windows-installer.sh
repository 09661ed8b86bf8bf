#!/usr/bin/env bash
# Checks the Windows setup program under wine: its version resource; a silent install puts both
# programs, the uninstaller and the Start-menu entry in place, registers
# version 4.8.0.0 with its size, folder and home page, and adds the
# firewall's inbound rules; the installed companion runs; a silent uninstall
# takes it all away again. A second round asks for PATH (/PATH=ALL) and
# sees it given back. Called by test-windows.sh inside its empty network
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
windows_instdir='C:\Program Files\'"$name"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$name"
key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$name"

# wine's netsh keeps no firewall rule; this one keeps them in a file. wine
# runs its own unless told to prefer the file in system32.
netsh_exe="$WINEPREFIX/drive_c/windows/system32/netsh.exe"
cp "$netsh_exe" "$work/netsh.exe.wine"
cp "$build/tests/win32/lumora_recording_netsh.exe" "$netsh_exe"
rules="$work/firewall-rules.txt"
: >"$rules"
export LUMORA_NETSH_RULES="Z:$rules" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-};netsh.exe=n"
restore_netsh() { cp "$work/netsh.exe.wine" "$netsh_exe"; rm -rf "$work"; }
trap restore_netsh EXIT

registry_value() { # KEY VALUE: the value's data, or nothing
  wine reg query "$1" /v "$2" </dev/null 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
system_path() { registry_value 'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment' PATH; }
path_before=$(system_path)

wine "$setup" /S </dev/null >/dev/null 2>&1 || fail "setup /S exited with $?"
for file in "$instdir/bin/lumora.exe" "$instdir/bin/lumora-cli.exe" "$instdir/Uninstall.exe" \
  "$menu/$name.lnk"; do
  [[ -f $file ]] || fail "not installed: ${file#"$WINEPREFIX"/}"
done
# The Start-menu entry starts the window, not the companion.
strings -a "$menu/$name.lnk" | grep -qi 'bin\\lumora\.exe' || fail "the Start-menu entry does not start lumora.exe"
[[ $(registry_value "$key" DisplayVersion) == 4.8.0.0 ]] || fail "Add or Remove Programs does not list version 4.8.0.0"
[[ $(registry_value "$key" InstallLocation) == "$windows_instdir" ]] ||
  fail "InstallLocation is '$(registry_value "$key" InstallLocation)'"
[[ $(registry_value "$key" URLInfoAbout) == https://varnel.example/lumora ]] || fail "no URLInfoAbout"
size=$(registry_value "$key" EstimatedSize)
(( size > 100 )) || fail "EstimatedSize is '$size' (KiB, a DWORD)"
# One inbound rule for each program, UDP on the device port, local subnets.
expected_rules=$(for program in lumora lumora-cli; do
  echo "name=\"$name\" dir=in action=allow program=\"$windows_instdir\\bin\\$program.exe\"" \
    "protocol=UDP localport=13579 remoteip=localsubnet profile=any enable=yes"
done)
[[ $(cat "$rules") == "$expected_rules" ]] || fail "the firewall rules after install: $(cat "$rules")"
[[ $(system_path) == "$path_before" ]] || fail "PATH changed though not asked for: $(system_path)"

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
[[ ! -s $rules ]] || fail "firewall rules left after uninstall: $(cat "$rules")"

# Asked for unattended, PATH gets the companion's folder, and loses it again.
wait_uninstalled() {
  for ((tries = 0; tries < 150; tries++)); do
    [[ -e $instdir ]] || return 0
    sleep 0.2
  done
  fail "left after uninstall: ${instdir#"$WINEPREFIX"/}"
}
wine "$setup" /S /PATH=ALL </dev/null >/dev/null 2>&1 || fail "setup /S /PATH=ALL exited with $?"
[[ $(system_path) == *"$windows_instdir\bin"* ]] || fail "PATH after /PATH=ALL: $(system_path)"
wine "$instdir/Uninstall.exe" /S </dev/null >/dev/null 2>&1 || fail "Uninstall.exe /S exited with $?"
wait_uninstalled
# The uninstaller's copy gives PATH back last, after the files.
for ((tries = 0; tries < 150; tries++)); do
  [[ $(system_path) != "$path_before" ]] || break
  sleep 0.2
done
[[ $(system_path) == "$path_before" ]] || fail "PATH after uninstall: $(system_path) (was $path_before)"

echo "installer under wine: passed ($((SECONDS - started)) s)"
