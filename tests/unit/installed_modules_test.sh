#!/bin/sh
# An installed companion finds its modules from its own folder, and without
# one the call that needs it fails with the reason. The share is on
# loopback, where nothing answers, and there is no session bus: no datagram
# leaves the machine.
# Usage: installed_modules_test.sh BUILD_DIR LUMORA_CLI
set -u
build=$1
cli=$2
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
chmod 700 "$top"
for component in smb_check gio_mounts keyring browser; do
    cmake --install "$build" --prefix "$top/prefix" --component $component >/dev/null || exit 1
done
mkdir -p "$top/prefix/bin" && cp "$cli" "$top/prefix/bin/lumora-cli" || exit 1
mkdir -m 700 "$top/config" "$top/config/varnel-lumora" "$top/run"

companion() {
    env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME=$top XDG_CONFIG_HOME=$top/config XDG_RUNTIME_DIR=$top/run \
        timeout 30 "$top/prefix/bin/lumora-cli" "$@" </dev/null 2>&1 >/dev/null
}
remember() {
    printf 'R\t\\\\127.0.0.1\\public\t\n' >"$top/config/varnel-lumora/remembered-drives"
}
# Each call that needs a module, and the module it needs.
check() {
    case $1 in
    smb) companion drives connect Z '\\127.0.0.1\public' ;;
    gio) remember; companion drives disconnect R ;;
    keyring) companion admin-password forget ;;
    esac
}

for use in smb:lumora-smb-check gio:lumora-gio-mounts keyring:lumora-keyring; do
    call=${use%%:*}
    module=${use#*:}.so
    answer=$(check $call)
    case $answer in
    *"could not be loaded"*) echo "installed $module not found: $answer"; exit 1 ;;
    esac
    find "$top/prefix" -name "$module" -delete
    answer=$(check $call); status=$?
    case $answer in
    *" could not be loaded: "*"/$module is missing"*) ;;
    *) echo "without $module: $answer"; exit 1 ;;
    esac
    [ "$status" -eq 1 ] || { echo "status $status without $module"; exit 1; }
done
echo "installed modules found; missing modules refused with their reason"
