#!/usr/bin/env bash
# Checks the Windows packages under wine. The setup program is made signed
# with a throw-away certificate, the zip unsigned; the setup program's
# version resource and signature; a silent install puts both programs, the
# PATH helper, the uninstaller and the Start-menu entry in place, all
# signed, fills the Add or Remove Programs entry, and adds the firewall's
# inbound rules; the installed companion runs; a silent uninstall takes it
# all away again. Two more rounds ask for PATH (/PATH=ALL over a PATH longer
# than the setup program's own strings, /PATH=USER with no user PATH yet)
# and see exactly the one folder added and taken off. At the end the
# registry is as it was before the first install. Called by test-windows.sh
# inside its empty network namespace, with its session's WINEPREFIX;
# refuses to start anywhere else. Argument: the Windows build folder.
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
# A silent setup or uninstaller that shows a box waits for a click that
# never comes: each run is bounded.
run_wine() { timeout 60 wine "$@" </dev/null >/dev/null 2>&1; }

# A throw-away code-signing certificate, its password in a file.
signer="Lumora Installer Check"
(
  umask 077
  openssl rand -hex 16 >"$work/signing-password"
  openssl req -x509 -newkey rsa:2048 -noenc -keyout "$work/signing-key.pem" -out "$work/signing-cert.pem" \
    -days 2 -subj "/CN=$signer" -addext "keyUsage=critical,digitalSignature" \
    -addext "extendedKeyUsage=codeSigning" 2>/dev/null
  openssl pkcs12 -export -inkey "$work/signing-key.pem" -in "$work/signing-cert.pem" \
    -out "$work/signing.p12" -passout "file:$work/signing-password"
) || fail "making the test's certificate"
signed_by_signer() { # FILE: signed with the test's certificate, and by its subject
  osslsigncode verify -CAfile "$work/signing-cert.pem" -in "$1" >"$work/verify.log" 2>&1 &&
    grep -q "Subject: /CN=$signer\$" "$work/verify.log"
}

# The setup program made now from this build, outside the build folder,
# signed; the zip unsigned, for no certificate is named for it.
LUMORA_SIGN_PKCS12="$work/signing.p12" LUMORA_SIGN_PASSWORD_FILE="$work/signing-password" \
  cpack --config "$build/CPackConfig.cmake" -G NSIS -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G NSIS"; }
env -u LUMORA_SIGN_PKCS12 -u LUMORA_SIGN_PASSWORD_FILE \
  cpack --config "$build/CPackConfig.cmake" -G ZIP -B "$work/zip" >"$work/cpack-zip.log" 2>&1 ||
  { cat "$work/cpack-zip.log"; fail "cpack -G ZIP"; }
setup=$(find "$work" -maxdepth 1 -name '*-win64.exe' -print -quit)
[[ -n $setup ]] || fail "no setup program made"
signed_by_signer "$setup" || { cat "$work/verify.log"; fail "the setup program is not signed by $signer"; }
zip=$(find "$work/zip" -maxdepth 1 -name '*-win64.zip' -print -quit)
zipped=$(unzip -Z1 "$zip" | sed 's|^[^/]*/||' | grep -v '/$' | sort | tr '\n' ' ')
[[ $zipped == "Firewall.txt bin/lumora-cli.exe bin/lumora.exe " ]] || fail "the zip holds: $zipped"
unzip -q "$zip" -d "$work/zip" '*.exe'
for program in "$work"/zip/*/bin/*.exe; do
  if osslsigncode verify -in "$program" >/dev/null 2>&1; then fail "signed with no certificate named: ${program##*/}"; fi
done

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
system_environment='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
user_environment='HKCU\Environment'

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

registry_value() { # KEY VALUE: the value's type and data ("REG_SZ data"), or nothing
  { wine reg query "$1" /v "$2" </dev/null 2>/dev/null || true; } | tr -d '\r' | sed -n "s/^ *$2 *\(REG_[A-Z_]*\) *\(.*\)/\1 \2/p"
}
registry_text() { registry_value "$@" | sed 's/^REG_[A-Z_]* //'; }
system_path() { registry_text "$system_environment" PATH; }
user_path() { registry_value "$user_environment" PATH; }

# The keys a setup writes to, in one wine start: the machine's and the
# user's software, and both environments.
printf '%s\r\n' 'reg export HKLM\Software machine.reg /y' 'reg export HKCU\Software user.reg /y' \
  "reg export \"$system_environment\" machine-environment.reg /y" "reg export $user_environment user-environment.reg /y" \
  >"$work/export-registry.bat"
# A wine start now and then fails outright on a loaded machine (no process
# at all, as tests/win32/wine_test_launcher.sh says): an export that left a
# part unwritten is run once more before it counts as a failure.
export_registry() { # FOLDER
  local start part missing
  mkdir -p "$1"
  for start in 1 2; do
    (cd "$1" && wine cmd /c "Z:$work/export-registry.bat" </dev/null >/dev/null 2>&1) || true
    missing=
    for part in machine user machine-environment user-environment; do
      iconv -f UTF-16 -t UTF-8 "$1/$part.reg" 2>/dev/null | tr -d '\r' >"$1/$part.txt" || true
      grep -q '^\[HKEY_' "$1/$part.txt" || missing=$part
    done
    [[ -z $missing ]] && return 0
    echo "installer under wine: the registry's export left out $missing (start $start)" >&2
  done
  fail "no export of the registry ($missing)"
}
wait_uninstalled() { # the uninstaller copies itself away and returns at once; its copy does the work
  for ((tries = 0; tries < 150; tries++)); do
    [[ -e $instdir || -e $menu ]] || wine reg query "$key" </dev/null >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  fail "left after uninstall: $(find "$instdir" "$menu" 2>/dev/null | sed "s|^$WINEPREFIX/||" | tr '\n' ' ')"
}

# A system PATH longer than the setup program's strings (1024 characters),
# set before the registry is taken as it was.
long_path="$(system_path)"
while ((${#long_path} < 1600)); do long_path+=';C:\Tools\A Vendor With A Long Name\Some Product 12.3\bin'; done
wine reg add "$system_environment" /v PATH /t REG_EXPAND_SZ /d "$long_path" /f </dev/null >/dev/null 2>&1 ||
  fail "setting a long PATH"
[[ $(registry_value "$system_environment" PATH) == "REG_EXPAND_SZ $long_path" ]] || fail "the long PATH was not set"
user_path_before=$(user_path)
export_registry "$work/registry-before"

run_wine "$setup" /S || fail "setup /S exited with $?"
for file in bin/lumora.exe bin/lumora-cli.exe setup/lumora-path.exe Uninstall.exe; do
  [[ -f $instdir/$file ]] || fail "not installed: $file"
  signed_by_signer "$instdir/$file" || { cat "$work/verify.log"; fail "not signed by $signer: $file"; }
done
[[ -f "$menu/$name.lnk" ]] || fail "no Start-menu entry"
# The Start-menu entry starts the window, not the companion.
strings -a "$menu/$name.lnk" | grep -qi 'bin\\lumora\.exe' || fail "the Start-menu entry does not start lumora.exe"
# The Add or Remove Programs entry, each value with its type.
expected_entry=(
  "DisplayVersion=REG_SZ 4.8.0.0"
  "InstallLocation=REG_SZ $windows_instdir"
  "URLInfoAbout=REG_SZ https://varnel.example/lumora"
  "UninstallString=REG_SZ \"$windows_instdir\\Uninstall.exe\""
  "QuietUninstallString=REG_SZ \"$windows_instdir\\Uninstall.exe\" /S"
  "NoModify=REG_DWORD 0x1"
  "NoRepair=REG_DWORD 0x1"
)
for expected in "${expected_entry[@]}"; do
  value=$(registry_value "$key" "${expected%%=*}")
  [[ $value == "${expected#*=}" ]] || fail "Add or Remove Programs: ${expected%%=*} is '$value', not '${expected#*=}'"
done
size=$(registry_text "$key" EstimatedSize)
((size > 100)) || fail "EstimatedSize is '$size' (KiB, a DWORD)"
# One inbound rule for each program: its UDP on the device port, from any
# address (replies come from devices outside the local subnets too).
mapfile -t installed_rules <"$rules"
((${#installed_rules[@]} == 2)) || fail "the firewall rules after install: $(cat "$rules")"
for i in 0 1; do
  program=$([[ $i == 0 ]] && echo lumora || echo lumora-cli)
  expected_fields="name=\"$name\" dir=in action=allow program=\"$windows_instdir\\bin\\$program.exe\""
  expected_fields+=" protocol=UDP localport=13579 remoteip=any profile=any enable=yes"
  [[ ${installed_rules[i]} == "$expected_fields" ]] || fail "firewall rule for $program: ${installed_rules[i]}"
done
if grep -qi 'localsubnet' "$rules"; then fail "a firewall rule is scoped to the local subnet"; fi
[[ $(system_path) == "$long_path" ]] || fail "PATH changed though not asked for: $(system_path)"

version=$(wine "$instdir/bin/lumora-cli.exe" --version </dev/null 2>/dev/null | tr -d '\r') ||
  fail "the installed lumora-cli.exe --version exited with $?"
[[ $version == *4.8.0.0* ]] || fail "the installed lumora-cli.exe --version printed: $version"

run_wine "$instdir/Uninstall.exe" /S || fail "Uninstall.exe /S exited with $?"
wait_uninstalled
[[ ! -s $rules ]] || fail "firewall rules left after uninstall: $(cat "$rules")"

# Asked for unattended, the machine's long PATH gets the companion's folder
# whole at its end, and loses exactly that again.
run_wine "$setup" /S /PATH=ALL || fail "setup /S /PATH=ALL exited with $?"
[[ $(registry_value "$system_environment" PATH) == "REG_EXPAND_SZ $long_path;$windows_instdir\\bin" ]] ||
  fail "PATH after /PATH=ALL: $(registry_value "$system_environment" PATH)"
[[ $(user_path) == "$user_path_before" ]] || fail "the user's PATH changed with /PATH=ALL: $(user_path)"
run_wine "$instdir/Uninstall.exe" /S || fail "Uninstall.exe /S exited with $?"
wait_uninstalled
[[ $(registry_value "$system_environment" PATH) == "REG_EXPAND_SZ $long_path" ]] ||
  fail "PATH after uninstall: $(system_path) (was $long_path)"

# The user's PATH, which wine's user has not, is made for the folder and
# goes with it.
[[ -z $user_path_before ]] || fail "the test expects no user PATH to begin with: $user_path_before"
run_wine "$setup" /S /PATH=USER || fail "setup /S /PATH=USER exited with $?"
[[ $(user_path) == "REG_EXPAND_SZ $windows_instdir\\bin" ]] || fail "the user's PATH after /PATH=USER: $(user_path)"
[[ $(system_path) == "$long_path" ]] || fail "the machine's PATH changed with /PATH=USER: $(system_path)"
run_wine "$instdir/Uninstall.exe" /S || fail "Uninstall.exe /S exited with $?"
wait_uninstalled

# Nothing of the three installs is left in the registry. wine itself writes
# nothing under these keys meanwhile (its session was started before the
# first export), so the exports must be equal.
export_registry "$work/registry-after"
for part in machine user machine-environment user-environment; do
  diff -u "$work/registry-before/$part.txt" "$work/registry-after/$part.txt" >"$work/$part.diff" ||
    { cat "$work/$part.diff"; fail "the registry ($part) is not as before the install"; }
done

echo "installer under wine: passed ($((SECONDS - started)) s)"
