// What the page's web back end needs of the browser beyond emscripten's
// fetch API, linked with --js-library.
mergeInto(LibraryManager.library, {
  // Under node, where the test programs run, there is no XMLHttpRequest.
  vornak_fetch_available: function() {
    return typeof XMLHttpRequest !== 'undefined' ? 1 : 0;
  },
  // XMLHttpRequest.open throws on an address the browser's parser refuses;
  // a throw there would pass through the fetch API into the page.
  vornak_fetch_address_parses: function(address) {
    try {
      new URL(UTF8ToString(address));
      return 1;
    } catch (e) {
      return 0;
    }
  },
  // emscripten_fetch_close frees the fetch but leaves its XMLHttpRequest
  // running, whose handlers would later write into the freed memory: the
  // request is stopped first. The fetch API keeps request `id` at id - 1.
  vornak_fetch_abort__deps: ['$Fetch'],
  vornak_fetch_abort: function(id) {
    var request = Fetch.xhrs[id - 1];
    if (request) request.abort();
  },
});
