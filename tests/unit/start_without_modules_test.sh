#!/bin/sh
# Neither program links libsmbclient, GIO or libsecret, and the companion
# opens none of them for its help or for its list of an empty letter table
# (whose session folder exists). Nothing here sends a datagram.
# Usage: start_without_modules_test.sh LUMORA LUMORA_CLI
set -u
window=$1
cli=$2
deferred='libsmbclient|libgio-2|libsecret-1'
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
chmod 700 "$top"
mkdir -m 700 "$top/run" "$top/run/varnel-lumora"

linked=$(ldd "$window" "$cli" | grep -E "$deferred")
[ -z "$linked" ] || { echo "linked: $linked"; exit 1; }

opened() {
    HOME=$top XDG_CONFIG_HOME=$top/config XDG_RUNTIME_DIR=$top/run LD_DEBUG=libs \
        timeout 30 "$cli" "$@" 2>&1 >/dev/null | grep "calling init:" | grep -E "$deferred"
}
for command in --help drives; do
    found=$(opened $command)
    [ -z "$found" ] || { echo "lumora-cli $command opened: $found"; exit 1; }
done
# The check itself sees a module being opened.
found=$(HOME=$top XDG_CONFIG_HOME=$top/config XDG_RUNTIME_DIR=$top/run LD_DEBUG=libs timeout 30 \
    "$cli" drives connect Z '\\127.0.0.1\public' </dev/null 2>&1 >/dev/null | grep "calling init:" | grep libsmbclient)
[ -n "$found" ] || { echo "a connection opened no libsmbclient: the check sees nothing"; exit 1; }
echo "no program links or opens libsmbclient, GIO or libsecret until it needs them"
