// What the page's web-socket client needs of the browser beyond emscripten's
// websocket API, linked with --js-library.
mergeInto(LibraryManager.library, {
  // The browser's WebSocket constructor throws on an address or a
  // subprotocol list it refuses (and, from a secure page, on ws); a throw
  // there would pass through the websocket API into the page: 0 instead.
  vornak_websocket_new__deps: ['emscripten_websocket_new'],
  vornak_websocket_new: function(attributes) {
    try {
      return _emscripten_websocket_new(attributes);
    } catch (e) {
      return 0;
    }
  },
  // emscripten_websocket_delete clears the socket's handlers but keeps it
  // in its table: dropped here, so a deleted socket is really gone.
  vornak_websocket_forget__deps: ['$WS'],
  vornak_websocket_forget: function(socket) {
    if (WS.sockets[socket]) WS.sockets[socket] = null;
  },
});
