// Keeps the game's files on the phone so that it starts offline. The files have versioned names,
// so a new build is a new cache: the old one is dropped when the new worker takes over. The
// backend's calls are never cached: offline they fail as they do in the desktop game.
"use strict";
const CACHE = "vexa-{{VERSION}}";
const FILES = {{PRECACHE}};

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("vexa-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  const path = url.pathname.replace(/^.*\//, "");
  const isPage = request.mode === "navigate";
  if (!isPage && !FILES.includes(path)) return;  // the API and the settings go to the network
  // The page itself: the network first, so a new build shows at once; the cache when offline.
  if (isPage) {
    event.respondWith(fetch(request).catch(() => caches.match("./", {cacheName: CACHE})));
    return;
  }
  event.respondWith(caches.match(request, {cacheName: CACHE}).then((hit) => hit || fetch(request)));
});
