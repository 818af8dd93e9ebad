#!/bin/sh
# Copies a content tree with the server's base address written into its answers, for a static
# server such as nginx (see README.md): every {{BASE}} in api/*.json becomes BASE.
set -eu

fail() {
    echo "bake-tree: $*" >&2
    exit 1
}

if [ $# -ne 3 ]; then
    echo "usage: $0 TREE BASE OUT" >&2
    echo "  TREE  a content tree (dalbo-content-kit generate TREE)" >&2
    echo "  BASE  the address clients reach the server at, http(s)://HOST[:PORT], e.g. http://content.example.org" >&2
    echo "  OUT   a new (or empty) folder for the baked tree" >&2
    exit 2
fi
tree=$1
base=${2%/}
out=$3

[ -f "$tree/tree.json" ] ||
    fail "$tree is not a content tree: $tree/tree.json is missing (make one with dalbo-content-kit generate $tree)"
for answer in terms privacy version contents songs; do
    [ -f "$tree/api/$answer.json" ] || fail "$tree/api/$answer.json is missing: the content tree is incomplete"
done
# The address goes into JSON text and into a sed replacement: only the characters of a plain
# scheme://host[:port] are let through.
printf '%s' "$base" | grep -Eq '^https?://([A-Za-z0-9.-]+|\[[0-9A-Fa-f:.]+\])(:[0-9]{1,5})?$' ||
    fail "BASE must be http://HOST[:PORT] or https://HOST[:PORT] without a path, not \"$2\" (the routes sit at the root of the site)"
if [ -e "$out" ] && [ -n "$(ls -A "$out")" ]; then
    fail "$out exists and is not empty; give a new folder"
fi
link=$(find "$tree" -type l | head -n 1)
[ -z "$link" ] || fail "$tree holds a symbolic link ($link); a tree to publish holds plain files only"

mkdir -p "$out"
cp -R "$tree/." "$out/"
for answer in "$out"/api/*.json; do
    sed "s|{{BASE}}|$base|g" "$answer" >"$answer.baking"
    mv "$answer.baking" "$answer"
done
echo "bake-tree: $out serves $tree at $base"
