// The page around the game: starts it on a click or key (a browser lets a
// page make sound only after one), scales the canvas to the window keeping
// its shape, pauses while the page is out of sight or focus, offers full
// screen, and plays an input script given as index.html?input=URL.
// Other parameters: fast (a script runs as fast as frames can be drawn, and
// the time a frame took is printed at the end), frames=N (ask to close
// after N frames).
(function () {
  var params = new URLSearchParams(location.search);
  var canvas = document.getElementById('canvas');
  var cover = document.getElementById('cover');
  var coverText = document.getElementById('cover-text');
  var fast = params.has('fast');
  var state = { started: false, paused: false, resume: null, frames: 0, startMs: 0 };

  function show(text) {
    coverText.textContent = text;
    cover.classList.remove('hidden');
  }

  // The canvas's own size is the game's window; the page only scales it.
  function fit() {
    var w = canvas.width || 800, h = canvas.height || 600;
    var scale = Math.min(window.innerWidth / w, window.innerHeight / h);
    canvas.style.width = Math.floor(w * scale) + 'px';
    canvas.style.height = Math.floor(h * scale) + 'px';
  }
  window.addEventListener('resize', fit);
  new MutationObserver(fit).observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });

  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }

  function pause() {
    if (!state.started || state.paused || fast) return;
    state.paused = true;
    var audio = audioContext();
    if (audio && audio.suspend) audio.suspend();
    show('Paused: click or press a key to go on');
  }

  function unpause() {
    if (!state.paused) return;
    state.paused = false;
    cover.classList.add('hidden');
    var audio = audioContext();
    if (audio && audio.resume) audio.resume();
    canvas.focus();
    if (state.resume) state.resume();
    state.resume = null;
  }

  // A turn for the page without waiting for a timer (timers are clamped to
  // four milliseconds when they follow each other).
  function nextTask() {
    return new Promise(function (done) {
      var channel = new MessageChannel();
      channel.port1.onmessage = function () { done(); };
      channel.port2.postMessage(0);
    });
  }

  // Called by the game after every frame it presents.
  function pageTurn(waited) {
    state.frames += 1;
    window.zankuFrames = state.frames;
    if (state.paused) return new Promise(function (done) { state.resume = done; });
    return waited ? Promise.resolve() : nextTask();
  }

  var ready = new Promise(function (done) { state.ready = done; });
  var script = params.get('input');
  var loadedScript = script
    ? fetch(script).then(function (r) {
        if (!r.ok) throw new Error('cannot read the input script ' + script + ': ' + r.status);
        return r.text();
      })
    : Promise.resolve(null);

  function start() {
    if (state.ended) return;
    if (state.started) { unpause(); return; }
    state.started = true;
    cover.classList.add('hidden');
    Promise.all([ready, loadedScript]).then(function (results) {
      var args = [];
      if (results[1] !== null) {
        FS.writeFile('/input.txt', results[1]);
        args.push('--input', '/input.txt');
        if (fast) args.push('--fast');
      }
      // A replay keeps its records only in a file the address names.
      if (params.has('scores')) args.push('--scores', params.get('scores'));
      if (params.has('frames')) args.push('--frames', params.get('frames'));
      canvas.focus();
      state.startMs = performance.now();
      Module.callMain(args);
    }).catch(function (e) {
      show(String(e));
      console.error(e);
    });
  }

  cover.addEventListener('click', start);
  window.addEventListener('keydown', function (e) {
    if (!state.started || state.paused) {
      e.preventDefault();
      start();
    }
  });
  document.addEventListener('visibilitychange', function () { if (document.hidden) pause(); });
  window.addEventListener('blur', pause);

  document.getElementById('full-screen').addEventListener('click', function () {
    var stage = document.getElementById('stage');
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().then(fit, function () {});
    canvas.focus();
  });

  window.Module = {
    canvas: canvas,
    pageTurn: pageTurn,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { if (text && !state.started) coverText.textContent = text; },
    onRuntimeInitialized: function () {
      window.zankuReady = true;
      if (!state.started) show('Click or press a key to play');
      state.ready();
    },
    onExit: function () { Module.runEnded(); },
    runEnded: function () {
      if (state.ended) return;
      var ms = performance.now() - state.startMs;
      if (fast) {
        console.log('zanku-web: frames=' + state.frames + ' ms=' + ms.toFixed(0) +
                    ' ms_per_frame=' + (ms / Math.max(1, state.frames)).toFixed(3));
      }
      window.zankuEnded = { frames: state.frames, ms: ms };
      state.ended = true;
      show('Thanks for playing! Reload the page to play again.');
    },
  };
})();
