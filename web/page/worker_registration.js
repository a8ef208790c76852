// The service worker, which keeps the page for a visit with no network.

// A returning visit asks for a new worker at once: a browser's own check comes later, and
// Chromium puts it off while the page is reloaded again and again. The worker's script is always
// asked of the server itself. serviceWorker: the worker's script, which only the site has.
export function registerWorker(serviceWorker) {
    if (serviceWorker && "serviceWorker" in navigator)
        navigator.serviceWorker
            .register(serviceWorker, { updateViaCache: "none" })
            .then((registration) => registration.active && registration.update())
            .catch(() => {});
}
