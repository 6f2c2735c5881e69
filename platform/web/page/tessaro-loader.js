// Fetches the game for the page: its program and the packs of data, each when it is needed,
// with a loading bar over every byte the game waits for, then the offline worker. The build
// writes the table of hashed names and pack contents into index.html (#tessaro-site).
//   start: the program and the core pack, before the first frame (the game's loading screen);
//   menu:   what the menus show of the sprite sheets and one language's UI sheet, which that
//           screen waits for; transparent stand-ins of the battle's pictures come with them;
//   behind: the battle's pictures, fetched behind the menu; a battle waits for them on the bar;
//   later:  the music, fetched once the battle's pictures are in.
// A page that does not begin at the loading screen (?screen, ?level, ?replay, ?verify) takes
// everything before it starts; a replay, which names its own language, both UI sheets.
(function () {
  'use strict';
  var site = JSON.parse(document.getElementById('tessaro-site').textContent);
  var Module = window.Module;
  var page = window.tessaroPage;
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var query = new URLSearchParams(location.search);

  var skipsLoadingScreen = ['screen', 'level', 'replay', 'verify'].some(function (k) { return query.has(k); });
  var lang = page.language();
  var languageUnknown = query.has('replay') || query.has('verify');
  var packs = Object.keys(site.packs).map(function (name) {
    var p = site.packs[name];
    return {name: name, url: p.url, size: p.size, files: p.files, when: skipsLoadingScreen ? 'start' : p.when, lang: p.lang};
  }).filter(function (p) { return !p.lang || p.lang === lang || languageUnknown; });
  var byWhen = function (when) { return packs.filter(function (p) { return p.when === when; }); };

  // The bar counts the bytes of everything the game waits for before its menu.
  var waitedFor = [site.files.js, site.files.wasm].concat(byWhen('start'), byWhen('menu'));
  var total = waitedFor.reduce(function (sum, f) { return sum + f.size; }, 0);
  var received = 0;
  var kb = function (n) { return Math.round(n / 1024); };
  function showCount(what, got, of) {
    fill.style.width = (100 * Math.min(got, of) / of).toFixed(1) + '%';
    status.textContent = what + ' ' + kb(got) + ' of ' + kb(of) + ' KB';
  }
  function counted(bytes) {
    received += bytes;
    showCount('Loading…', received, total);
  }
  // The battle's pictures have a bar of their own, shown while a battle waits for them.
  var behindTotal = byWhen('behind').reduce(function (sum, f) { return sum + f.size; }, 0);
  var behindReceived = 0;
  var battleWaiting = false;
  function countedBehind(bytes) {
    behindReceived += bytes;
    if (battleWaiting) showCount('Loading the battle…', behindReceived, behindTotal);
  }

  function fail(reason) { page.fail(reason); throw new Error(reason); }

  // The file's bytes, given to `count` as they come; a file that comes short or long is
  // another build's or a broken download.
  function download(file, what, count) {
    return fetch(file.url).catch(function () {
      fail(what + ' (' + file.url + ') could not be downloaded');
    }).then(function (response) {
      if (!response.ok) fail(what + ' (' + file.url + ') could not be downloaded (' + response.status + ')');
      var reader = response.body.getReader();
      var chunks = [];
      var got = 0;
      function pump() {
        return reader.read().then(function (part) {
          if (part.done) return;
          chunks.push(part.value);
          got += part.value.length;
          if (count) count(part.value.length);
          return pump();
        });
      }
      return pump().then(function () {
        if (got !== file.size)
          fail(what + ' is incomplete (' + file.url + ' came with ' + got + ' of ' + file.size + ' bytes)');
        var bytes = new Uint8Array(got);
        var at = 0;
        chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
        return bytes;
      });
    });
  }

  // A pack's files into the page's file system, at the paths the game reads. A stand-in takes
  // the place of its picture until that arrives; the game is told when one replaces its stand-in.
  var STAND_INS = '/stand-ins';
  var exists = function (path) { return Module.FS.analyzePath(path).exists; };
  function unpack(pack, bytes) {
    var FS = Module.FS;
    var write = function (path, data, options) {
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')) || '/');
      FS.writeFile(path, data, options);
    };
    pack.files.forEach(function (f) { write(f[0], bytes.subarray(f[1], f[2]), {canOwn: true}); });
    pack.files.forEach(function (f) {
      var path = f[0];
      if (path.indexOf(STAND_INS + '/') === 0) {
        var real = path.slice(STAND_INS.length);
        if (!exists(real)) write(real, FS.readFile(path));
      } else if (exists(STAND_INS + path) && Module._tessaro_picture_arrived) {
        Module.ccall('tessaro_picture_arrived', null, ['string'], [path]);
      }
    });
    pack.written = true;
  }

  var fsReady = false;
  var arrived = [];
  function packArrived(pack, bytes) {
    if (fsReady) unpack(pack, bytes);
    else arrived.push([pack, bytes]);
  }

  function fetchPack(pack, count) {
    return download(pack, 'the game\'s data file', count).then(function (bytes) { packArrived(pack, bytes); });
  }
  var unwritten = function (when) { return byWhen(when).filter(function (p) { return !p.written; }).length; };

  // The program: its script as the page received it, its WebAssembly once the runtime asks.
  var wasm = download(site.files.wasm, 'the game\'s program', counted);
  Module.instantiateWasm = function (imports, receive) {
    wasm.then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
      .then(function (made) { receive(made.instance, made.module); })
      .catch(function (error) { page.fail('the game\'s program could not start (' + error.message + ')'); });
    return {};
  };
  Module.tessaroPacksPending = function () { return unwritten('menu'); };
  Module.tessaroPicturesPending = function () { return unwritten('behind'); };
  // A battle started before its pictures: the bar comes back over the held screen.
  Module.tessaroBattleWaits = function (waiting) {
    battleWaiting = waiting;
    loading.style.display = waiting ? '' : 'none';
    if (waiting) {
      loading.classList.add('docked');
      showCount('Loading the battle…', behindReceived, behindTotal);
    }
  };

  var program = download(site.files.js, 'the game\'s program', counted).then(function (bytes) {
    var script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([bytes], {type: 'text/javascript'}));
    script.onerror = function () { page.fail('the game\'s program (' + site.files.js.url + ') could not be run'); };
    document.body.appendChild(script);
  });

  var startPacks = Promise.all(byWhen('start').map(function (p) { return fetchPack(p, counted); }));
  Module.preRun.push(function () {
    fsReady = true;
    arrived.splice(0).forEach(function (a) { unpack(a[0], a[1]); });
    Module.addRunDependency('tessaro-packs');
    startPacks.then(function () { Module.removeRunDependency('tessaro-packs'); });
  });

  // After the first frame's files: on a slow link they would otherwise share it with these.
  var menuPacks = Promise.all([startPacks, wasm, program]).then(function () {
    return Promise.all(byWhen('menu').map(function (p) { return fetchPack(p, counted); }));
  });
  var behindPacks = menuPacks.then(function () {
    finishLoading();
    return Promise.all(byWhen('behind').map(function (p) { return fetchPack(p, countedBehind); }));
  });
  var laterPacks = behindPacks.then(function () {
    return Promise.all(byWhen('later').map(function (p) {
      return fetchPack(p, null).then(function () { if (Module._tessaro_files_arrived) Module._tessaro_files_arrived(); });
    }));
  });

  // The bar leaves when the game's loading screen has what it waits for; until then it sits at
  // the foot of that screen.
  var firstFrameShown = false;
  function finishLoading() {
    if (firstFrameShown) loading.style.display = 'none';
  }
  Module.tessaroFirstFrame = function () {
    firstFrameShown = true;
    if (Module.tessaroPacksPending() === 0) loading.style.display = 'none';
    else loading.classList.add('docked');
  };

  // Once progress has been saved, ask the browser to keep it through storage pressure: once
  // per browser (a refusal is not asked again).
  var PERSIST_ASKED = 'tessaro.persistAsked';
  function askPersistence() {
    var storage = navigator.storage;
    if (!storage || !storage.persist) return;
    var watch = setInterval(function () {
      var sync = Module.tessaroStoreSync;
      if (!sync || !sync.done) return;
      clearInterval(watch);
      try {
        if (localStorage.getItem(PERSIST_ASKED)) return;
        localStorage.setItem(PERSIST_ASKED, '1');
      } catch (e) { /* no local storage: ask this once */ }
      storage.persisted().then(function (already) { if (!already) return storage.persist(); });
    }, 2000);
  }

  // The worker keeps this version for offline play. A newer worker that installed while an
  // older one served takes over when a page of its own version asks, as this one does now.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      var promote = function (worker) {
        if (worker) worker.postMessage({type: 'take-over', version: site.version});
      };
      promote(registration.waiting);
      registration.addEventListener('updatefound', function () {
        var worker = registration.installing;
        worker.addEventListener('statechange', function () { if (worker.state === 'installed') promote(worker); });
      });
    }).catch(function (error) { console.warn('tessaro: offline play is not available: ' + error.message); });
  }

  laterPacks.then(function () {
    window.tessaroAllDataAt = performance.now();
    registerWorker();
    askPersistence();
  }).catch(function () { /* already reported */ });
  window.tessaroSite = site;
})();
