// The page as an installed game: its service worker (web/sw.js) keeps the page's
// files for a start without network. A page opened from a file, or where workers
// are not allowed, plays on from the network.
'use strict';
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch((error) => {
    console.warn('korvane: the page cannot be kept for offline play: ' + error);
  });
}
