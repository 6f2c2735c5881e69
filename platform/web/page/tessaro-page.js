// The page around the game: messages instead of a blank canvas, browser storage for the store.
// tessaro-loader.js fetches the game and runs the loading bar; the shell (tessaro-shell.js) adds
// the phone app's ways.
(function () {
  'use strict';
  var started = performance.now();
  var loading = document.getElementById('loading');
  var errorBox = document.getElementById('error');
  var failed = false;

  function fail(reason) {
    if (failed) return;
    failed = true;
    loading.style.display = 'none';
    errorBox.textContent = reason.indexOf('Tessaro') === 0 ? reason : 'Tessaro cannot start: ' + reason + '.';
    errorBox.style.display = 'flex';
    window.tessaroError = errorBox.textContent;
    console.warn(errorBox.textContent);
  }

  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });

  window.addEventListener('error', function (e) {
    var text = String(e.message || e.error || '');
    if (!window.tessaroReadyAt)
      fail('the game stopped while loading (' + text + ')');
  });

  // ?replay=NAME plays replays/NAME from the site: it is put in the page's file system first.
  function fetchReplay() {
    var name = new URLSearchParams(location.search).get('replay');
    if (!name) return;
    if (!/^[\w.-]+$/.test(name)) { fail('the replay name "' + name + '" is not a plain file name'); return; }
    Module.addRunDependency('tessaro-replay');
    fetch('replays/' + name).then(function (response) {
      if (!response.ok) throw new Error('replays/' + name + ': ' + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      Module.FS.writeFile('/' + name, new Uint8Array(bytes));
      Module.removeRunDependency('tessaro-replay');
    }).catch(function (error) { fail('the replay could not be downloaded (' + error.message + ')'); });
  }

  var Module = window.Module = {
    canvas: document.getElementById('canvas'),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) { fail('the game stopped (' + what + ')'); },
    preRun: [fetchReplay, function () {
      // Progress lives in IndexedDB: read it back before the game starts.
      var FS = Module.FS;
      FS.mkdir('/data');
      FS.mount(FS.filesystems.IDBFS, {}, '/data');
      Module.addRunDependency('tessaro-store');
      FS.syncfs(true, function (error) {
        if (error) console.error('tessaro: the saved progress could not be read from browser storage: ' + error);
        Module.removeRunDependency('tessaro-store');
      });
    }],
    tessaroShowError: fail,
    tessaroReady: function () {
      if (failed) return;
      window.tessaroReadyAt = performance.now() - started;
      if (Module.tessaroFirstFrame) Module.tessaroFirstFrame();
      else loading.style.display = 'none';
      if (Module.tessaroShellReady) Module.tessaroShellReady();
    },
  };
  // As the game reads the device language: the address's ?lang, else the browser's first one.
  function language() {
    var asked = new URLSearchParams(location.search).get('lang');
    if (asked === 'zh' || asked === 'en') return asked;
    var first = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return first.indexOf('zh') === 0 ? 'zh' : 'en';
  }

  window.tessaroPage = {fail: fail, language: language};
})();
