#!/bin/sh
# Serves a built site with Debian's nginx and the site's shipped rules, in the foreground, as the
# user who runs it, or as nobody when root runs it (Ctrl+C stops it):
#   sh web/server/serve.sh <build>/web                       http://127.0.0.1:8000/
#   sh web/server/serve.sh [--listen ADDRESS:PORT] [--root SITE] [--state FOLDER]
#                          [--extra 'nginx directives;'] <build>/web
# The site is <build>/web/site and the rules <build>/web/nginx/quillomet.conf, both written by the
# build; this server's configuration, pid, access log and temporary files go to --state
# (<build>/web/nginx by default), its errors to the terminal. --extra adds directives to the
# server block (the benchmark's cross-origin isolation).
set -eu

listen=127.0.0.1:8000
root=""
state=""
extra=""
while [ $# -gt 1 ]; do
    case "$1" in
    --listen) listen=$2 ;;
    --root) root=$2 ;;
    --state) state=$2 ;;
    --extra) extra=$2 ;;
    *) break ;;
    esac
    shift 2
done
if [ $# -ne 1 ] || [ ! -f "$1/nginx/quillomet.conf" ]; then
    echo "usage: sh web/server/serve.sh [--listen ADDRESS:PORT] [--root SITE] [--state FOLDER]" \
        "[--extra DIRECTIVES] <build>/web (after the web build)" >&2
    exit 2
fi
web=$(cd "$1" && pwd)
root=${root:-$web/site}
state=${state:-$web/nginx}
mkdir -p "$state/temp"
state=$(cd "$state" && pwd)

# Started by root, nginx hands its workers, which read the requests, to "nobody"; who must then be
# able to read the whole site. A site that nobody may read (a build in root's home folder) is
# served from a copy that all may read, made at the start and removed at the end.
user=""
copy=""
if [ "$(id -u)" -eq 0 ]; then
    user="user nobody nogroup;"
    # shellcheck disable=SC2016 # expanded by the inner shell
    readable='cd "$1" && [ -z "$(find . ! -readable -print -quit)" ]'
    if ! runuser -u nobody -- sh -c "$readable" sh "$root" 2>/dev/null; then
        copy=$(mktemp -d "${TMPDIR:-/tmp}/quillomet-site.XXXXXX")
        trap 'rm -rf "$copy"' EXIT
        cp -RL "$root/." "$copy"
        chmod -R a+rX "$copy"
        echo "serve.sh: nobody, who serves for root, cannot read all of $root: serving a copy" \
            "of it from $copy (a new build shows once this is started again)" >&2
        root=$copy
    fi
fi

# Names go into sed's replacement: its own specials escaped.
quote() { printf '%s' "$1" | sed 's/[\\|&]/\\&/g'; }
sed -e "s|@USER@|$(quote "$user")|" -e "s|@STATE@|$(quote "$state")|g" \
    -e "s|@LISTEN@|$(quote "$listen")|" -e "s|@ROOT@|$(quote "$root")|" \
    -e "s|@SITE_CONF@|$(quote "$web/nginx/quillomet.conf")|" -e "s|@EXTRA@|$(quote "$extra")|" \
    "$(dirname "$0")/nginx.conf.in" >"$state/nginx.conf"

nginx=$(command -v nginx || echo /usr/sbin/nginx)
echo "Serving $root on http://$listen/ with nginx (Ctrl+C stops it)"
if [ -n "$copy" ]; then
    # Not exec, so that the copy goes when nginx ends; a stop sent to this script goes on to it.
    "$nginx" -e stderr -p "$state" -c "$state/nginx.conf" -g "daemon off;" &
    served=$!
    trap 'kill "$served" 2>/dev/null || true; wait "$served" || true; exit 130' INT TERM
    wait "$served"
else
    exec "$nginx" -e stderr -p "$state" -c "$state/nginx.conf" -g "daemon off;"
fi
