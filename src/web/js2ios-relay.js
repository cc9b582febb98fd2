// The relay between a page's messages and the app, in a world of its own
// (with the channel client): page scripts cannot reach the channel, so the
// app hears of a new document only from here, once per document that loads.
// Messages sent before the channel is up are held and sent once it is.
if (typeof qt === 'undefined' || !qt.webChannelTransport)
    return;
var handler = null;
var pending = [];
document.addEventListener('kvt-js2ios', function (event) {
    var text = String(event.detail);
    if (handler)
        handler.postMessage(text);
    else
        pending.push(text);
});
new QWebChannel(qt.webChannelTransport, function (channel) {
    handler = channel.objects.js2ios;
    handler.documentStarted();
    pending.forEach(function (text) { handler.postMessage(text); });
    pending = [];
});
