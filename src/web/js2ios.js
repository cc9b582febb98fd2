// Runs in every page before the page's own scripts, inside a function that
// also holds the channel client, so the page sees only what is set below.
// A page sends a message with
//     window.webkit.messageHandlers.js2ios.postMessage("1,123");
// Messages sent before the channel is up are held and sent once it is.
if (typeof qt === 'undefined' || !qt.webChannelTransport)
    return;
var handler = null;
var pending = [];
function send(text) {
    text = String(text);
    if (handler)
        handler.postMessage(text);
    else
        pending.push(text);
}
new QWebChannel(qt.webChannelTransport, function (channel) {
    handler = channel.objects.js2ios;
    pending.forEach(function (text) { handler.postMessage(text); });
    pending = [];
});
window.webkit = window.webkit || {};
window.webkit.messageHandlers = window.webkit.messageHandlers || {};
window.webkit.messageHandlers.js2ios = { postMessage: send };
