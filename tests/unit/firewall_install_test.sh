#!/bin/sh
# `cmake --install` puts the firewall profiles where firewalld and ufw read
# them, whatever the prefix: firewalld reads only /usr/lib/firewalld and
# /etc/firewalld, ufw only /etc/ufw. Installed into a throw-away DESTDIR.
# Usage: firewall_install_test.sh BUILD_DIR
set -u
build=$1
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT

# prefix, then the firewalld service's place under the DESTDIR
for case in /usr:usr/lib/firewalld/services /usr/local:etc/firewalld/services /opt/lumora:etc/firewalld/services; do
    prefix=${case%%:*}
    services=${case#*:}
    root=$top/root$(echo "$prefix" | tr / -)
    DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null || exit 1
    found=$(cd "$root" && find . -name varnel-lumora.xml | sed 's|^\./||')
    [ "$found" = "$services/varnel-lumora.xml" ] || { echo "prefix $prefix: firewalld service at '$found'"; exit 1; }
    [ -f "$root/etc/ufw/applications.d/varnel-lumora" ] || { echo "prefix $prefix: no ufw profile"; exit 1; }
done
echo "the firewall profiles are where firewalld and ufw read them, for every prefix"
