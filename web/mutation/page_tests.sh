#!/bin/sh
# One mutant of the page's scripts: the site written again from this sandbox's sources, then a
# short Chromium-only set of the page tests against it. QUILLOMET_MUTATION_BUILD names the web
# build folder whose core and window's facts are used (build-web by default).
# Debian keeps the modules terser needs in /usr/share/nodejs, which only its own node searches.
set -e
build=$(cd "${QUILLOMET_MUTATION_BUILD:-../../build-web}" && pwd) # the sandbox is build-stryker/sandbox-*
site=$(pwd)/mutant-web
# Stryker names the mutant to run in the test command's environment, which a page in a browser
# cannot read: the scripts say it themselves, in a copy of the page's sources. Each mutated module
# carries Stryker's helper functions under the same names; the page's modules go into one script,
# so each file's are renamed after it (all share Stryker's one global state).
source=$site/source
rm -rf "$source" && mkdir -p "$source/web"
ln -s "$(pwd)/assets" "$(pwd)/packaging" "$source/"
cp -r web/page "$source/web/"
for file in web/page/*.js; do
    script=$(basename "$file" .js)
    [ "$script" = early ] && continue
    { printf 'globalThis.__stryker__ = { activeMutant: "%s" };\n' "${__STRYKER_ACTIVE_MUTANT__:-}"
      sed "s/\\(stry[A-Za-z]*_[0-9a-f]\\{5\\}\\)/\\1_$script/g" "$file"; } >"$source/web/page/$script.js"
done
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} node web/page/make_page.mjs \
    --facts "$build/window-facts.json" --terser "$(command -v terser)" \
    --core "$build/web" --source "$source" --site "$site/site" --single "$site/quillomet.html" \
    >/dev/null
mkdir -p "$site/nginx" # the server's rules, and its state apart from other sandboxes'
cp "$build/web/nginx/quillomet.conf" "$site/nginx/"
# shellcheck disable=SC2086 # a list of test files
QUILLOMET_WEB_BUILD=$site QUILLOMET_WINDOW_FACTS=$build/window-facts.json \
    QUILLOMET_BROWSER=chromium node --test \
    ${QUILLOMET_MUTATION_TESTS:-web/tests/as_designed.test.mjs web/tests/result_box.test.mjs}
