// Readies a built site for a web server, after the page generator:
//   node web/server/finish_site.mjs --site <build>/web/site --single <build>/web/quillomet.html
//        --template web/server/quillomet.conf.in --conf <build>/web/nginx/quillomet.conf
// - writes nginx's rules for the site from the template, with the policies that the page's and
//   the single file's own <meta> tags state, so that each policy is written once, in its page;
// - writes a .gz (zopfli) and a .br (brotli, quality 11) beside each text file, which the server
//   sends as they are instead of compressing each time. The same files give the same bytes.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { parseArgs } from "node:util";
import zlib from "node:zlib";

const { values: options } = parseArgs({
    options: {
        site: { type: "string" },
        single: { type: "string" },
        template: { type: "string" },
        conf: { type: "string" },
    },
});
for (const name of ["site", "single", "template", "conf"])
    if (!options[name]) {
        console.error(`finish_site.mjs: --${name} is missing`);
        process.exit(2);
    }

// The policy that a page's <meta> tag states, as a header may carry it.
function policyOf(file) {
    const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(
        fs.readFileSync(file, "utf8"),
    );
    const policy = meta?.[1]
        .replace(/&quot;/g, '"')
        .replace(/&#39;/g, "'")
        .replace(/&amp;/g, "&");
    // Within nginx's double quotes a quote, a backslash or a $ (a variable) would change it.
    if (!policy || /["\\$]/.test(policy)) {
        console.error(
            `finish_site.mjs: ${path.basename(file)} states no Content-Security-Policy that fits a header`,
        );
        process.exit(1);
    }
    return policy;
}
fs.mkdirSync(path.dirname(options.conf), { recursive: true });
fs.writeFileSync(
    options.conf,
    fs
        .readFileSync(options.template, "utf8")
        .replace("@CONTENT_SECURITY_POLICY@", policyOf(path.join(options.site, "index.html")))
        .replace("@SINGLE_CONTENT_SECURITY_POLICY@", policyOf(options.single)),
);

// gzip by Debian's zopfli, which packs the same format some 5 % tighter than gzip -9, slowly:
// fine once a build.
function zopfli(file) {
    const done = spawnSync("zopfli", ["--i15", "-c", file], { maxBuffer: 1 << 28 });
    if (done.status !== 0) {
        console.error(
            `finish_site.mjs: zopfli failed (${done.error?.message ?? String(done.stderr).trim()}); ` +
                "sh tools/install-deps.sh --web installs it",
        );
        process.exit(1);
    }
    return done.stdout;
}

const kText = new Set([".html", ".css", ".js", ".mjs", ".wasm", ".webmanifest", ".json", ".svg"]);
let written = 0;
for (const name of fs.readdirSync(options.site).sort()) {
    const file = path.join(options.site, name);
    if (!kText.has(path.extname(name)) || !fs.statSync(file).isFile()) continue;
    const data = fs.readFileSync(file);
    fs.writeFileSync(`${file}.gz`, zopfli(file));
    fs.writeFileSync(
        `${file}.br`,
        zlib.brotliCompressSync(data, {
            params: {
                [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
            },
        }),
    );
    written += 1;
}
console.log(`finish_site.mjs: ${options.conf}, and ${written} files compressed in ${options.site}`);
