#!/bin/sh
# An installed companion finds the SMB check module from its own folder, and
# without the module a connection fails with the reason. The share is on
# loopback, where nothing answers: no datagram leaves the machine.
# Usage: installed_smb_module_test.sh BUILD_DIR LUMORA_CLI
set -u
build=$1
cli=$2
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
chmod 700 "$top"
cmake --install "$build" --prefix "$top/prefix" --component smb_check >/dev/null || exit 1
mkdir -p "$top/prefix/bin" && cp "$cli" "$top/prefix/bin/lumora-cli" || exit 1

connect() {
    HOME=$top XDG_CONFIG_HOME=$top/config XDG_RUNTIME_DIR=$top timeout 30 \
        "$top/prefix/bin/lumora-cli" drives connect Z '\\127.0.0.1\public' </dev/null 2>&1 >/dev/null
}

answer=$(connect); status=$?
case $answer in
*"could not be loaded"*) echo "installed module not found: $answer"; exit 1 ;;
esac
[ "$status" -eq 1 ] || { echo "status $status: $answer"; exit 1; }

find "$top/prefix" -name lumora-smb-check.so -delete
answer=$(connect); status=$?
case $answer in
"The SMB client could not be loaded: "*"/lumora-smb-check.so is missing.") ;;
*) echo "without the module: $answer"; exit 1 ;;
esac
[ "$status" -eq 1 ] || { echo "status $status without the module"; exit 1; }
echo "installed module found; missing module refused with its reason"
