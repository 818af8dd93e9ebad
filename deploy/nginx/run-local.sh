#!/bin/sh
# Serves a content tree with nginx on this machine only, in the foreground and as the current
# user: bakes the tree for http://127.0.0.1:PORT into WORKDIR/tree, writes WORKDIR/nginx.conf
# (pid, logs and temporary files in WORKDIR) and runs nginx on it. Ctrl-C stops it.
set -eu

fail() {
    echo "run-local: $*" >&2
    exit 1
}

if [ $# -ne 3 ]; then
    echo "usage: $0 TREE PORT WORKDIR" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
tree=$1
port=$2
work=$3
nginx=${NGINX:-$(command -v nginx || echo /usr/sbin/nginx)}
[ -x "$nginx" ] || fail "nginx is not installed (apt-get install nginx), or set NGINX to its path"
printf '%s' "$port" | grep -Eq '^[0-9]{1,5}$' || fail "PORT must be a number, not \"$port\""

mkdir -p "$work"
work=$(cd "$work" && pwd)
rm -rf "$work/tree" "$work/temp"
"$here/bake-tree.sh" "$tree" "http://127.0.0.1:$port" "$work/tree" >/dev/null
mkdir -p "$work/temp"
# Worker processes of a master run by root would become "nobody", who cannot read WORKDIR.
user=""
[ "$(id -u)" -ne 0 ] || user="user root;"

cat >"$work/nginx.conf" <<CONF
daemon off;
$user
worker_processes 1;
pid "$work/nginx.pid";
error_log stderr;
events {
    worker_connections 256;
}
http {
    access_log /dev/stdout;
    client_body_temp_path "$work/temp/body";
    proxy_temp_path "$work/temp/proxy";
    fastcgi_temp_path "$work/temp/fastcgi";
    uwsgi_temp_path "$work/temp/uwsgi";
    scgi_temp_path "$work/temp/scgi";
    server {
        listen 127.0.0.1:$port;
        root "$work/tree";
        include "$here/content-routes.conf";
    }
}
CONF
echo "run-local: serving $tree at http://127.0.0.1:$port with nginx (Ctrl-C stops)"
exec "$nginx" -p "$work" -c "$work/nginx.conf" -e stderr
