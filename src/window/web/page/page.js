// The page's side of the program: the program runs in a worker (worker.js), where it may wait for
// the next tick or the next thing the user does without ever holding up the page. The page makes
// the elements the program's windows are made of, shows what the program tells it, and reports
// what the user does through a mailbox of shared memory that the worker waits on.
'use strict';

(() => {
  // What the page reports, as the program's platform knows them.
  const Scroll = 1, Check = 2, Press = 3, CloseForm = 4, DialogAnswer = 5, ErrorBoxClosed = 6;
  // The mailbox: word 0 is where the page writes next, word 1 where the worker reads next, both
  // counted from word 16, where a ring of records begins. A record is its length, then the kind,
  // the target, a value, the lengths of two texts and the texts as UTF-16 code units. Word 2 is
  // the number of the last block of pixels the page has read.
  const MAILBOX_WORDS = 1 << 16;
  const RING = MAILBOX_WORDS - 16;
  // The worker takes records of up to this many words.
  const MOST_RECORD_WORDS = 16000;

  const note = document.getElementById('page-note');
  const desktop = document.getElementById('desktop');
  if (!self.crossOriginIsolated) {
    note.textContent = 'This page must be served with the headers Cross-Origin-Opener-Policy: ' +
                       'same-origin and Cross-Origin-Embedder-Policy: require-corp.';
    note.hidden = false;
    return;
  }

  const mailbox = new Int32Array(new SharedArrayBuffer(MAILBOX_WORDS * 4));
  function report(kind, target, value, text = '', name = '') {
    text = text.slice(0, 4000);
    name = name.slice(0, 4000);
    const length = 5 + text.length + name.length;
    const write = Atomics.load(mailbox, 0);
    const read = Atomics.load(mailbox, 1);
    const used = (write - read + RING) % RING;
    if (length > MOST_RECORD_WORDS || used + length + 2 >= RING) {
      console.warn('The program takes no input now: one event was dropped');
      return false;
    }
    const words = [length, kind, target, value, text.length, name.length];
    for (let i = 0; i < text.length; ++i) words.push(text.charCodeAt(i));
    for (let i = 0; i < name.length; ++i) words.push(name.charCodeAt(i));
    words.forEach((word, i) => Atomics.store(mailbox, 16 + (write + i) % RING, word));
    Atomics.store(mailbox, 0, (write + words.length) % RING);
    Atomics.notify(mailbox, 0);
    return true;
  }

  // What tests and the benchmark read: the frames presented and the time it took, whether the
  // program has ended, whether it has taken everything reported so far, and how many previews
  // the open dialog has shown (a picture or none).
  const state = {framesPresented: 0, presentMs: 0, ended: false, errorBoxes: 0, mainForm: 0,
                 previewsShown: 0,
                 inputTaken: () => Atomics.load(mailbox, 0) === Atomics.load(mailbox, 1)};
  self.cubePage = state;

  const forms = new Map();
  const controls = new Map();
  let memory = null;

  // The window on whole device pixels, in the middle of the page's width.
  function placeWindow(form) {
    const ratio = self.devicePixelRatio || 1;
    const width = form.element.offsetWidth;
    const left = Math.max(0, Math.round((desktop.clientWidth - width) / 2 * ratio) / ratio);
    form.element.style.left = left + 'px';
    form.element.style.top = '24px';
  }
  self.addEventListener('resize', () => forms.forEach(placeWindow));

  function makeForm(id) {
    const element = document.createElement('section');
    element.className = 'window';
    element.hidden = true;
    const bar = document.createElement('div');
    bar.className = 'title-bar';
    const caption = document.createElement('span');
    caption.className = 'caption';
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'close';
    close.textContent = '\u00d7';
    close.setAttribute('aria-label', 'Close');
    close.tabIndex = -1;
    close.addEventListener('click', () => report(CloseForm, id, 0));
    bar.append(caption, close);
    const client = document.createElement('div');
    client.className = 'client';
    const canvas = document.createElement('canvas');
    canvas.className = 'frame';
    canvas.width = 0;
    canvas.height = 0;
    client.append(canvas);
    element.append(bar, client);
    desktop.append(element);
    const form = {id, element, caption, client, canvas, context: canvas.getContext('2d')};
    forms.set(id, form);
    if (state.mainForm === 0) state.mainForm = id;
    element.setAttribute('aria-label', 'Form');
    return form;
  }

  // A tick at every step, as the browser draws the options of a range's list; a range of more
  // steps than the slider has pixels gets one for every half pixel, which looks the same.
  function showTicks(control) {
    const input = control.input;
    const min = Number(input.min), max = Number(input.max);
    const steps = max - min;
    const most = Math.max(1, control.width * 2);
    const every = steps <= most ? 1 : steps / most;
    const list = control.ticks;
    list.replaceChildren();
    for (let i = 0; i <= steps / every + 1e-9; ++i) {
      const option = document.createElement('option');
      option.value = String(Math.round(min + i * every));
      list.append(option);
    }
  }

  function showPosition(control, min, max, position) {
    const input = control.input;
    const changed = Number(input.min) !== min || Number(input.max) !== max;
    input.min = String(min);
    input.max = String(max);
    input.value = String(position);
    if (changed) showTicks(control);
  }

  function makeTrackBar(id) {
    const input = document.createElement('input');
    input.type = 'range';
    input.step = '1';
    const ticks = document.createElement('datalist');
    ticks.id = 'ticks-' + id;
    input.setAttribute('list', ticks.id);
    // Pending: steps reported that the program has not yet answered; until it has, what it says
    // of positions set before it heard of them is out of date.
    const control = {id, element: input, input, ticks, line: 1, page: 2, width: 0, pressed: false,
                     pending: 0};
    const scrolled = (position) => {
      if (report(Scroll, id, position)) ++control.pending;
    };
    const value = () => Number(input.value);
    const scrollKeys = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'PageUp', 'PageDown',
                        'Home', 'End'];
    // Each key press is one step of the slider's own size, reported with the position it then
    // shows, whether or not that moved; letting the key go ends the gesture.
    input.addEventListener('keydown', (event) => {
      if (!scrollKeys.includes(event.key)) return;
      event.preventDefault();
      const min = Number(input.min), max = Number(input.max);
      const steps = {ArrowRight: control.line, ArrowUp: control.line, ArrowLeft: -control.line,
                     ArrowDown: -control.line, PageUp: control.page, PageDown: -control.page};
      let to;
      if (event.key === 'Home') to = min;
      else if (event.key === 'End') to = max;
      else to = Math.min(max, Math.max(min, value() + steps[event.key]));
      input.value = String(to);
      scrolled(to);
    });
    input.addEventListener('keyup', (event) => {
      if (scrollKeys.includes(event.key)) scrolled(value());
    });
    // A drag moves the thumb a step at a time; letting the button go ends it.
    input.addEventListener('input', () => scrolled(value()));
    input.addEventListener('pointerdown', () => { control.pressed = true; });
    const release = () => {
      if (!control.pressed) return;
      control.pressed = false;
      scrolled(value());
    };
    self.addEventListener('pointerup', release);
    self.addEventListener('pointercancel', release);
    control.release = () => {
      self.removeEventListener('pointerup', release);
      self.removeEventListener('pointercancel', release);
      ticks.remove();
    };
    return control;
  }

  function makeCheckBox(id, caption) {
    const element = document.createElement('label');
    element.className = 'checkbox';
    const input = document.createElement('input');
    input.type = 'checkbox';
    const text = document.createElement('span');
    text.textContent = caption;
    element.append(input, text);
    input.addEventListener('click', () => report(Check, id, input.checked ? 1 : 0));
    return {id, element, input};
  }

  function makeButton(id, caption) {
    const element = document.createElement('button');
    element.type = 'button';
    element.textContent = caption;
    element.addEventListener('click', () => report(Press, id, 0));
    return {id, element, input: element};
  }

  function makeLabel(id, caption) {
    const element = document.createElement('span');
    element.className = 'label';
    element.textContent = caption;
    return {id, element, input: null};
  }

  const makers = {trackbar: makeTrackBar, checkbox: makeCheckBox, button: makeButton,
                  label: makeLabel};

  const openDialog = makeOpenDialog();
  const errorBox = makeErrorBox();

  // What the program tells the page (see the platform's NativeControls.cpp and WebPlatform.cpp).
  const handlers = {
    form: (m) => makeForm(m.form),
    style: (m) => forms.get(m.form).element.classList.toggle('tool-window', m.a === 1),
    caption: (m) => {
      const form = forms.get(m.form);
      form.caption.textContent = m.text;
      form.element.setAttribute('aria-label', m.text);
      if (m.form === state.mainForm) document.title = m.text;
    },
    client: (m) => {
      const form = forms.get(m.form);
      form.client.style.width = m.a + 'px';
      form.client.style.height = m.b + 'px';
      form.canvas.width = m.a;
      form.canvas.height = m.b;
      form.canvas.style.width = m.a + 'px';
      form.canvas.style.height = m.b + 'px';
      placeWindow(form);
    },
    color: (m) => {
      forms.get(m.form).client.style.background = '#' + (m.a >>> 0).toString(16).padStart(6, '0');
    },
    font: (m) => {
      forms.get(m.form).client.style.font =
          `${m.a}px "${m.text}", "Liberation Sans", Arial, sans-serif`;
    },
    tab: (m) => {
      const chain = m.text === '' ? [] : m.text.split(' ').map(Number);
      controls.forEach((control) => {
        if (control.form === m.form && control.input) control.input.tabIndex = -1;
      });
      chain.forEach((id, i) => {
        const control = controls.get(id);
        if (control && control.input) control.input.tabIndex = i + 1;
      });
    },
    show: (m) => {
      const form = forms.get(m.form);
      form.element.hidden = false;
      placeWindow(form);
    },
    hide: (m) => { forms.get(m.form).element.hidden = true; },
    busy: (m) => forms.get(m.form).element.classList.toggle('busy', m.a === 1),
    control: (m) => {
      const control = makers[m.text](m.id, m.text2);
      control.form = m.form;
      controls.set(m.id, control);
      const client = forms.get(m.form).client;
      client.append(control.element);
      if (control.ticks) client.append(control.ticks);
    },
    place: (m) => {
      const control = controls.get(m.id);
      const style = control.element.style;
      style.left = m.a + 'px';
      style.top = m.b + 'px';
      style.width = m.c + 'px';
      style.height = m.d + 'px';
      if (control.ticks) {
        control.width = m.c;
        showTicks(control);
      }
    },
    steps: (m) => {
      const control = controls.get(m.id);
      control.line = m.a;
      control.page = m.b;
    },
    position: (m) => {
      const control = controls.get(m.id);
      if (control.pending === 0) showPosition(control, m.a, m.b, m.c);
    },
    // The program's answer to a step the user took: where the slider is now.
    scrolled: (m) => {
      const control = controls.get(m.id);
      if (!control) return;
      control.pending = Math.max(0, control.pending - 1);
      if (control.pending === 0) showPosition(control, m.a, m.b, m.c);
    },
    checked: (m) => { controls.get(m.id).input.checked = m.a === 1; },
    release: (m) => {
      if (m.id === 0) {
        const form = forms.get(m.form);
        if (form) form.element.remove();
        forms.delete(m.form);
        return;
      }
      const control = controls.get(m.id);
      if (!control) return;
      if (control.release) control.release();
      control.element.remove();
      controls.delete(m.id);
    },
    isolated: (m) => { state.workerIsolated = m.a === 1; },
    // The program's memory, where the page reads its frames.
    memory: (m) => { memory = m.memory; },
    // One block of a frame, read where the program drew it and put where it lands, converted on
    // the way from the program's words (bytes B, G, R, 0) to the canvas's bytes R, G, B, 255: the
    // one copy a frame takes. Once read, the program may draw there again.
    block: (m) => {
      const form = forms.get(m.form);
      const begun = performance.now();
      if (form && memory) {
        if (!form.image || form.image.width !== m.c || form.image.height !== m.d) {
          form.image = new ImageData(m.c, m.d);
          form.words = new Uint32Array(form.image.data.buffer);
        }
        const from = new Uint32Array(memory.buffer);
        const to = form.words;
        const stride = m.rowBytes >> 2;
        if (m.at % 4 === 0 && m.at / 4 + (m.d - 1) * stride + m.c <= from.length &&
            m.at / 4 + (m.d - 1) * stride >= 0) {
          let s = m.at / 4, d = 0;
          for (let row = 0; row < m.d; ++row, s += stride)
            for (let i = 0; i < m.c; ++i) {
              const p = from[s + i];
              to[d++] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >>> 16) & 0xFF);
            }
          form.context.putImageData(form.image, m.a, m.b);
          ++state.framesPresented;
        }
      }
      state.presentMs += performance.now() - begun;
      Atomics.store(mailbox, 2, m.id);
      Atomics.notify(mailbox, 2);
    },
    open: (m) => openDialog.show(m.text),
    taken: (m) => URL.revokeObjectURL(m.text),
    error: (m) => errorBox.show(m.text, m.text2),
    ended: () => {
      state.ended = true;
      note.textContent = 'The program has ended. Reload the page to start it again.';
      note.hidden = false;
    },
  };

  // The open dialog's preview: the selected picture as the program's own decoder reads it, read
  // in a worker of its own (preview-worker.js) for the box's size in device pixels, and shown
  // pixel for pixel on the screen. Only the newest selection is shown; a read still going when
  // the user selects another is let go with its worker, however long it would take.
  const PREVIEW_SIDE = 160;
  function makePreview() {
    const box = document.getElementById('preview-box');
    const canvas = document.getElementById('preview-picture');
    const text = document.getElementById('preview-text');
    const context = canvas.getContext('2d');
    // What the module says where there is no picture, and when it says it is reading.
    let texts = {none: '', reading: '', noticeMs: 150};
    let worker = null;
    let selection = 0;   // the newest selection's number
    let reading = 0;     // the selection the worker reads now, 0 when idle
    let file = null;
    let shownSide = 0;

    function startWorker() {
      worker = new Worker('preview-worker.js');
      worker.onmessage = (event) => {
        const m = event.data;
        if (m.op === 'ready') {
          texts = m;
          if (!file && canvas.hidden) text.textContent = texts.none;
        } else if (m.op === 'preview') {
          if (m.serial === reading) reading = 0;
          if (m.serial === selection) show(m.width, m.height, m.bytes);
          // The module stopped in the middle of a read: a fresh one for the next.
          if (m.broken) {
            worker.terminate();
            startWorker();
          }
        }
      };
      worker.onerror = (event) => {
        console.warn('The preview could not start: ' + (event.message || 'no reason given'));
      };
    }

    function showText(words) {
      canvas.hidden = true;
      text.textContent = words;
    }

    // The box's side in device pixels: each pixel of the picture read is one of the screen's.
    const deviceSide = () => Math.round(PREVIEW_SIDE * (self.devicePixelRatio || 1));

    // In the middle of the box, on whole device pixels wherever the dialog lies.
    function place() {
      if (canvas.hidden) return;
      const ratio = self.devicePixelRatio || 1;
      const rect = box.getBoundingClientRect();
      const x = (rect.left + box.clientLeft) * ratio, y = (rect.top + box.clientTop) * ratio;
      const padding = 2 * ratio;  // the box's padding, in device pixels
      const left = Math.round(x + padding + (shownSide - canvas.width) / 2);
      const top = Math.round(y + padding + (shownSide - canvas.height) / 2);
      canvas.style.left = (left - x) / ratio + 'px';
      canvas.style.top = (top - y) / ratio + 'px';
    }

    function show(width, height, bytes) {
      ++state.previewsShown;
      if (width === 0 || height === 0) {
        showText(texts.none);
        return;
      }
      canvas.width = width;
      canvas.height = height;
      const ratio = self.devicePixelRatio || 1;
      canvas.style.width = width / ratio + 'px';
      canvas.style.height = height / ratio + 'px';
      context.putImageData(new ImageData(bytes, width, height), 0, 0);
      canvas.hidden = false;
      place();
    }

    function select(chosen) {
      file = chosen || null;
      ++selection;
      if (!file) {
        showText(texts.none);
        return;
      }
      if (reading !== 0) {
        // The worker is still on an earlier selection: that read may never end.
        worker.terminate();
        startWorker();
      }
      shownSide = deviceSide();
      reading = selection;
      worker.postMessage({file, width: shownSide, height: shownSide, serial: selection});
      // The picture before stays for a moment, then the box says it is reading.
      const asked = selection;
      setTimeout(() => {
        if (selection === asked && reading === asked) showText(texts.reading);
      }, texts.noticeMs);
    }

    startWorker();
    // A new scale (a zoom, another screen) reads the picture again for the box's new size in
    // device pixels; a new layout only moves it.
    function rescaled() {
      if (file && deviceSide() !== shownSide) select(file);
      else place();
    }
    function watchScale() {
      self.matchMedia(`(resolution: ${self.devicePixelRatio || 1}dppx)`)
          .addEventListener('change', () => {
            rescaled();
            watchScale();
          }, {once: true});
    }
    watchScale();
    self.addEventListener('resize', rescaled);
    return {select, place, clear: () => select(null)};
  }

  // The open dialog: the browser's file chooser, and a preview of the picture chosen there
  // before it is opened.
  function makeOpenDialog() {
    const dialog = document.getElementById('open-dialog');
    const input = document.getElementById('open-file');
    const caption = document.getElementById('preview-note');
    const ok = document.getElementById('open-ok');
    const cancel = document.getElementById('open-cancel');
    const preview = makePreview();
    let open = false;

    function close(file) {
      if (!open) return;
      open = false;
      preview.clear();
      dialog.close();
      if (file) report(DialogAnswer, 0, 1, URL.createObjectURL(file), file.name);
      else report(DialogAnswer, 0, 0);
    }
    input.addEventListener('change', () => {
      const file = input.files[0];
      ok.disabled = !file;
      caption.textContent = file ? file.name : 'No picture selected';
      preview.select(file);
    });
    ok.addEventListener('click', () => close(input.files[0]));
    cancel.addEventListener('click', () => close(null));
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      close(null);
    });
    return {
      show(filter) {
        // "Bitmaps (*.bmp)|*.bmp": the patterns become the chooser's list of extensions.
        const parts = filter.split('|');
        const accept = [];
        for (let i = 1; i < parts.length; i += 2)
          for (const pattern of parts[i].split(';'))
            if (pattern.startsWith('*.')) accept.push(pattern.slice(1));
        input.accept = accept.join(',');
        input.value = '';
        ok.disabled = true;
        caption.textContent = 'No picture selected';
        preview.clear();
        open = true;
        dialog.showModal();
        preview.place();
        // The click that opened the dialog still lets the page open the chooser at once; should
        // it not, the chooser's own button is there.
        try {
          input.showPicker();
        } catch (error) {
          input.focus();
        }
      },
    };
  }

  // The standard error box: the message, the title, an error icon and OK.
  function makeErrorBox() {
    const dialog = document.getElementById('error-box');
    const title = document.getElementById('error-title');
    const message = document.getElementById('error-message');
    const ok = document.getElementById('error-ok');
    let open = false;
    function close() {
      if (!open) return;
      open = false;
      dialog.close();
      report(ErrorBoxClosed, 0, 0);
    }
    ok.addEventListener('click', close);
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      close();
    });
    return {
      show(titleText, messageText) {
        title.textContent = titleText;
        message.textContent = messageText;
        open = true;
        ++state.errorBoxes;
        dialog.showModal();
        ok.focus();
      },
    };
  }

  // The user's decimal separator, as the browser's locale writes numbers.
  const decimal = new Intl.NumberFormat(navigator.language).formatToParts(1.5)
                      .find((part) => part.type === 'decimal');
  const worker = new Worker('worker.js');
  worker.onmessage = (event) => {
    const handler = handlers[event.data.op];
    if (handler) handler(event.data);
  };
  worker.onerror = (event) => {
    note.textContent = 'The program could not start: ' + (event.message || 'no reason given');
    note.hidden = false;
  };
  worker.postMessage({op: 'start', mailbox: mailbox.buffer,
                      decimalSeparator: decimal ? decimal.value : '.'});
})();
