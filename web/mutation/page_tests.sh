#!/bin/sh
# One mutant of the page's scripts: the site written again from this sandbox's sources, then a
# short Chromium-only set of the page tests against it. QUILLOMET_MUTATION_BUILD names the web
# build folder whose core and window's facts are used (build-web by default).
# Debian keeps the modules terser needs in /usr/share/nodejs, which only its own node searches.
set -e
build=$(cd "${QUILLOMET_MUTATION_BUILD:-../../build-web}" && pwd) # the sandbox is build-stryker/sandbox-*
site=$(pwd)/mutant-web
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} node web/page/make_page.mjs \
    --facts "$build/window-facts.json" --terser "$(command -v terser)" \
    --core "$build/web" --source . --site "$site/site" --single "$site/quillomet.html" >/dev/null
mkdir -p "$site/nginx" # the server's rules, and its state apart from other sandboxes'
cp "$build/web/nginx/quillomet.conf" "$site/nginx/"
QUILLOMET_WEB_BUILD=$site QUILLOMET_WINDOW_FACTS=$build/window-facts.json \
    QUILLOMET_BROWSER=chromium node --test \
    ${QUILLOMET_MUTATION_TESTS:-web/tests/as_designed.test.mjs web/tests/result_box.test.mjs}
