// A build that cannot write the page as it must be stops, saying why.
export function fail(message) {
    console.error(`make_page.mjs: ${message}`);
    process.exit(1);
}
