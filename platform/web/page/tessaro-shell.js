// The page as a phone app's shell around the game: one tab writes the progress at a time,
// the back button leaves once the game has asked, the first touch asks for full screen, and
// a phone held sideways is asked to turn upright while the game waits paused.
(function () {
  'use strict';
  var Module = window.Module;
  var STORE_LOCK = 'tessaro-store';

  // The first tab to ask holds browser storage until it closes; a later one reads the
  // progress and plays without saving, and waits: once the holder has closed it holds storage
  // (`freed`). Web Locks where the browser has them, else a BroadcastChannel where the holder
  // answers a newcomer's question and says when it goes.
  function takeStoreLock(done, freed) {
    if (!navigator.locks || !navigator.locks.request) { askOverChannel(done, freed); return; }
    var answered = false;
    navigator.locks.request(STORE_LOCK, { ifAvailable: true }, function (lock) {
      answered = true;
      done(!!lock);
      if (lock) return new Promise(function () {});
      navigator.locks.request(STORE_LOCK, function () { freed(); return new Promise(function () {}); });
    }).catch(function () { if (!answered) askOverChannel(done, freed); });
  }

  function askOverChannel(done, freed) {
    // Without either, a tab cannot know of another: it saves, as one tab alone would.
    if (typeof BroadcastChannel !== 'function') { done(true); return; }
    var channel = new BroadcastChannel(STORE_LOCK);
    var answered = false;
    channel.onmessage = function (e) { if (e.data === 'held') answered = true; };
    channel.postMessage('who holds it?');
    setTimeout(function () {
      if (answered) {
        // Waiting tabs ask again when the holder goes, each after a moment of its own, so
        // that one of them holds it and answers the rest.
        channel.onmessage = function (e) {
          if (e.data !== 'released') return;
          channel.close();
          setTimeout(function () {
            askOverChannel(function (held) { if (held) freed(); }, freed);
          }, Math.random() * 200);
        };
        done(false);
        return;
      }
      channel.onmessage = function (e) { if (e.data === 'who holds it?') channel.postMessage('held'); };
      window.addEventListener('pagehide', function () { channel.postMessage('released'); });
      done(true);
    }, 250);
  }

  // Storage came free while this tab played read-only. What this tab read is older than what
  // the other tab saved since, so it does not write it: back on the main menu the game starts
  // again from the saved progress (WebStoreSync), holding storage.
  var TOOK_OVER = 'tessaro.tookOver';
  function storageFreed() {
    Module.tessaroStoreFreed = true;
    if (Module.tessaroNotice)
      Module.tessaroNotice('The other tab has closed: this tab keeps the progress from the main menu on.');
  }

  Module.preRun.unshift(function () {
    Module.addRunDependency('tessaro-store-lock');
    takeStoreLock(function (held) {
      Module.tessaroReadOnly = !held;
      Module.removeRunDependency('tessaro-store-lock');
    }, storageFreed);
  });
  Module.tessaroRestartAsWriter = function () {
    try { sessionStorage.setItem(TOOK_OVER, '1'); } catch (e) { /* the notice is only missed */ }
    location.reload();
  };
  function sayTookOver() {
    try {
      if (!sessionStorage.getItem(TOOK_OVER)) return;
      sessionStorage.removeItem(TOOK_OVER);
    } catch (e) { return; }
    if (!Module.tessaroReadOnly) Module.tessaroNotice('This tab keeps the progress now.');
  }

  // The back button pops an entry we keep on the history; it is the back key, until the game
  // has ended, when it leaves. Entries added before the player touches the page are skipped
  // by browsers, hence the wait.
  var leaving = false;
  function keepBackEntry() {
    if (!leaving && (!history.state || !history.state.tessaro)) history.pushState({ tessaro: true }, '');
  }
  window.addEventListener('pointerdown', keepBackEntry, { capture: true });
  window.addEventListener('popstate', function () {
    if (leaving) return;
    keepBackEntry();
    if (Module._tessaro_back_gesture) Module._tessaro_back_gesture();
  });

  // The player quit on the main menu: back past our entry to the page before the game. A tab
  // that opened on the game has nowhere to go: it says the game has ended.
  Module.tessaroLeave = function () {
    leaving = true;
    var entries = history.state && history.state.tessaro ? 2 : 1;
    if (history.length > entries) history.go(-entries);
    setTimeout(function () {
      window.tessaroPage.fail('Tessaro has ended: reload the page to play again.');
    }, 800);
  };

  // Full screen on the first touch where the browser allows it. Leaving full screen is the
  // player's answer: the page remembers it and asks no more. The button in the band above the
  // game turns full screen on and off, and is the answer too, either way.
  var ASK_KEY = 'tessaro.askFullScreen';
  var button = document.getElementById('fullscreen');
  var asked = false;
  function askForFullScreen(e) {
    if (asked || e.pointerType !== 'touch' || e.target.closest('#fullscreen')) return;
    asked = true;
    var root = document.documentElement;
    if (!document.fullscreenEnabled || !root.requestFullscreen || localStorageGet(ASK_KEY) === 'no') return;
    root.requestFullscreen({ navigationUI: 'hide' }).catch(function () {});
  }
  function localStorageGet(key) {
    try { return window.localStorage.getItem(key); } catch (err) { return null; }
  }
  function localStorageSet(key, value) {
    try { window.localStorage.setItem(key, value); } catch (err) { /* private mode: asked again next time */ }
  }
  window.addEventListener('pointerdown', askForFullScreen, { capture: true });
  var wasFullScreen = false;
  document.addEventListener('fullscreenchange', function () {
    if (wasFullScreen && !document.fullscreenElement) localStorageSet(ASK_KEY, 'no');
    wasFullScreen = !!document.fullscreenElement;
    afterResize();
  });
  Module.tessaroToggleFullScreen = function () {
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(function () {});
  };
  var BUTTON_ROOM = 52;  // CSS px of band the button needs, so it never covers the game
  function showFullScreenButton() {
    var canvas = document.getElementById('canvas');
    var room = canvas ? canvas.getBoundingClientRect().top : 0;
    var on = !!document.fullscreenElement;
    button.style.display = document.fullscreenEnabled && room >= BUTTON_ROOM ? 'block' : 'none';
    button.classList.toggle('on', on);
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
    var english = window.tessaroPage.language() !== 'zh';
    button.title = on ? (english ? 'Leave full screen' : '退出全屏') : (english ? 'Full screen' : '全屏');
    button.setAttribute('aria-label', button.title);
  }
  button.addEventListener('click', function () {
    localStorageSet(ASK_KEY, document.fullscreenElement ? 'no' : 'yes');
    Module.tessaroToggleFullScreen();
  });
  // The game sizes its canvas in its next frame; the band is measured after that.
  function afterResize() {
    requestAnimationFrame(function () { requestAnimationFrame(showFullScreenButton); });
  }
  window.addEventListener('resize', afterResize);

  // A phone on its side shows the game a sliver wide: a hint covers it and the game waits
  // as in the background, until the phone is upright again.
  var sideways = window.matchMedia('(orientation: landscape) and (pointer: coarse) and (max-height: 600px)');
  var hint = document.getElementById('rotate');
  // In the game's language only.
  Array.prototype.forEach.call(hint.querySelectorAll('[lang]'), function (line) {
    if (line.lang !== window.tessaroPage.language()) line.style.display = 'none';
  });
  function followOrientation() {
    hint.style.display = sideways.matches ? 'flex' : 'none';
    if (Module._tessaro_page_covered) Module._tessaro_page_covered(sideways.matches ? 1 : 0);
  }
  if (sideways.addEventListener) sideways.addEventListener('change', followOrientation);
  else sideways.addListener(followOrientation);
  Module.tessaroCovered = function () {
    return sideways.matches || document.getElementById('error').style.display === 'flex';
  };
  Module.tessaroShellReady = function () {
    followOrientation();
    showFullScreenButton();
    sayTookOver();
  };

  // The game's picture as a PNG data address, taken right after the next frame is drawn.
  Module.tessaroCapture = function () {
    return new Promise(function (resolve) {
      (Module.tessaroCaptureWaiters = Module.tessaroCaptureWaiters || []).push(resolve);
      if (Module._tessaro_page_redraw) Module._tessaro_page_redraw();
    });
  };

  // Short notices over the game (options of the address it ignored), gone after a while.
  Module.tessaroNotice = function (text) {
    var box = document.getElementById('notice');
    var line = document.createElement('div');
    line.textContent = text;
    box.appendChild(line);
    window.tessaroNotices = (window.tessaroNotices || []).concat([text]);
    setTimeout(function () { line.remove(); }, 6000);
  };
})();
