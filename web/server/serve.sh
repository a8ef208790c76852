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
# able to read the whole site (a build in root's home folder is not).
user=""
if [ "$(id -u)" -eq 0 ]; then
    user="user nobody nogroup;"
    # shellcheck disable=SC2016 # expanded by the inner shell
    readable='cd "$1" && [ -z "$(find . ! -readable -print -quit)" ]'
    if ! runuser -u nobody -- sh -c "$readable" sh "$root" 2>/dev/null; then
        echo "serve.sh: the user nobody cannot read all of $root: run this as another user than" \
            "root, or build in a folder that all may read" >&2
        exit 2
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
exec "$nginx" -e stderr -p "$state" -c "$state/nginx.conf" -g "daemon off;"
