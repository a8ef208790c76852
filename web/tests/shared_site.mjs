// What most test files open once and share: a browser of the engine under test, the site served
// through nginx and the window's facts. Opened before a file's first test, closed after its last;
// the fields are there from the first test on. A file's own before hook that needs them awaits
// site.opened(): the before hooks of a file's top level start together.
import { after, before } from "node:test";
import { controlTable, launch, openPage, serveSite } from "./helpers.mjs";

export function sharedSite() {
    let opening = null;
    const site = {
        browser: null,
        server: null,
        table: null,
        // A context of the test's own, at the window's size with no worker, on the page.
        openForm: async () => {
            const context = await site.browser.newContext({
                viewport: { width: 800, height: 600 },
                serviceWorkers: "block",
            });
            return { context, ...(await openPage(context, site.server.url)) };
        },
        opened: () =>
            (opening ??= (async () => {
                site.table = await controlTable();
                site.browser = await launch();
                site.server = await serveSite();
            })()),
    };
    before(() => site.opened());
    after(async () => {
        await site.browser?.close();
        await site.server?.close();
    });
    return site;
}
