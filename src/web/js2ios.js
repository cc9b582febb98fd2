// Runs in every page before the page's own scripts. A page sends a message
// with
//     window.webkit.messageHandlers.js2ios.postMessage("1,123");
// The page's own world has no channel to the app: the message is handed as
// an event of its document to the relay, which runs in a world of its own
// that page scripts cannot reach.
var doc = document;
window.webkit = window.webkit || {};
window.webkit.messageHandlers = window.webkit.messageHandlers || {};
window.webkit.messageHandlers.js2ios = {
    postMessage: function (text) {
        doc.dispatchEvent(new CustomEvent('kvt-js2ios', { detail: String(text) }));
    }
};
