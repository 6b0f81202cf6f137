// The page's side of the web platform (platform/web_*): the canvas, the queue of
// keyboard and mouse inputs the program takes, the waits that give the browser
// control, and the student's folder in the browser's storage. Runs before the
// program starts; index.html holds the elements it works on.
'use strict';

// The student's folder (kept in IndexedDB) and the program's own files.
const FOLDER = '/student';
const PROGRAM_DIR = '/vetlan';

const vetlanPage = {
  canvas: null,
  keys: null,        // the hidden text field the keyboard's text arrives in
  typingKey: null,   // the key whose character the next text event brings
  context: null,
  width: 0,
  height: 0,
  rowRepeat: 1,
  image: null,
  queue: [],
  wake: null,
  restWaiters: [],
  readyAt: undefined,
  unsavedWork: false,
  storageChanged: false,
  storageBusy: false,
  downloadPending: false,

  // --- The canvas ------------------------------------------------------------

  openCanvas(width, height, rowRepeat) {
    this.closed = false;
    document.getElementById('ended').hidden = true;
    this.width = width;
    this.height = height;
    this.rowRepeat = rowRepeat;
    this.image = null;
    this.canvas.width = width;
    this.canvas.height = height;
    this.context = this.canvas.getContext('2d', {alpha: false});
    this.context.imageSmoothingEnabled = false;
    this.fit();
  },

  // The screen closes between the picture and the environment, and when the
  // environment has ended: then, with no screen opened again in the same turn,
  // the page says so and offers a new start.
  closeCanvas() {
    this.closed = true;
    setTimeout(() => {
      if (!this.closed) return;
      this.unsavedWork = false;
      document.getElementById('ended').hidden = false;
    }, 0);
  },

  // The largest whole multiple of the mode that fits the window, in device
  // pixels, so every screen pixel becomes the same square of them.
  fit() {
    if (!this.width) return;
    const ratio = window.devicePixelRatio || 1;
    const bar = document.getElementById('bar');
    const roomW = window.innerWidth * ratio;
    const roomH = (window.innerHeight - (bar ? bar.offsetHeight : 0)) * ratio;
    const factor = Math.max(1, Math.floor(Math.min(roomW / this.width, roomH / (this.height * this.rowRepeat))));
    this.canvas.style.width = (this.width * factor / ratio) + 'px';
    this.canvas.style.height = (this.height * this.rowRepeat * factor / ratio) + 'px';
  },

  // The program's RGBA framebuffer copy; only the changed area reaches the canvas.
  putPixels(pointer, width, height, x, y, w, h) {
    if (!this.image || this.image.data.buffer !== HEAPU8.buffer || this.imagePointer !== pointer) {
      this.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4), width, height);
      this.imagePointer = pointer;
    }
    this.context.putImageData(this.image, 0, 0, x, y, w, h);
  },

  showPointer(visible) { this.canvas.style.cursor = visible ? 'default' : 'none'; },

  // --- Inputs ----------------------------------------------------------------

  push(input) {
    this.queue.push(input);
    if (this.wake) {
      const wake = this.wake;
      this.wake = null;
      wake();
    }
  },

  // Writes the oldest input into the program's WebInput record; 0 when none.
  takeInput(record) {
    const input = this.queue.shift();
    if (!input) return 0;
    HEAP32[record >> 2] = input.kind;
    HEAP32[(record + 4) >> 2] = input.modifiers || 0;
    HEAP32[(record + 8) >> 2] = input.x || 0;
    HEAP32[(record + 12) >> 2] = input.y || 0;
    HEAP32[(record + 16) >> 2] = input.button || 0;
    HEAPF64[(record + 24) >> 3] = input.time || 0;
    stringToUTF8(input.code || '', record + 32, 32);
    stringToUTF8(input.text || '', record + 64, 16);
    return 1;
  },

  // The program waits for input: it resumes when the queue has some.
  inputArrived() {
    this.flushStorage();
    this.offerPendingDownload();
    if (this.queue.length) return Promise.resolve();
    if (this.readyAt === undefined) this.readyAt = performance.now();
    this.restWaiters.splice(0).forEach(resolve => resolve());
    return new Promise(resolve => { this.wake = resolve; });
  },

  // For tests and tools: resolves when the program waits for input with
  // nothing queued (readyAt: when it first did, in the page's milliseconds).
  atRest() {
    if (this.wake && !this.queue.length) return Promise.resolve();
    return new Promise(resolve => this.restWaiters.push(resolve));
  },

  // One turn of the browser (events, painting), without a timer's delay.
  browserTurn() {
    return new Promise(resolve => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve();
      channel.port2.postMessage(0);
    });
  },

  // Delays are added up until they are worth a timer (browsers clamp short
  // ones to about 4 ms); the answer is how long to sleep now, 0 for not yet.
  delayDue(milliseconds) {
    const now = performance.now();
    this.delayUntil = Math.max(this.delayUntil || 0, now) + milliseconds;
    const due = Math.floor(this.delayUntil - now);
    return due >= 4 ? due : 0;
  },

  modifiersOf(event) {
    // AltGr types characters; it is neither Ctrl nor Alt to the environment.
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey && !altGraph ? 2 : 0) | (event.altKey && !altGraph ? 4 : 0) |
           (event.getModifierState && event.getModifierState('NumLock') ? 8 : 0);
  },

  // A key that types a character is left to the browser, whose text event then
  // carries the character of the user's layout (Cyrillic, a dead key's accent,
  // an input method's result); every other key goes to the environment at once,
  // before the browser acts on it (where the browser lets a page take it).
  onKeyDown(event) {
    const modifiers = this.modifiersOf(event);
    const types = [...event.key].length === 1 && !(modifiers & (2 | 4));
    if (types || event.isComposing) {
      this.typingKey = {code: event.code, modifiers};
      return;
    }
    this.typingKey = null;
    this.push({kind: 1, modifiers, code: event.code, text: ''});
    event.preventDefault();
  },

  onText(text) {
    const key = this.typingKey || {code: '', modifiers: 0};
    this.typingKey = null;
    for (const character of text) this.push({kind: 1, modifiers: key.modifiers, code: key.code, text: character});
    this.keys.value = '';
  },

  listenForText() {
    const keys = this.keys;
    keys.addEventListener('keydown', event => this.onKeyDown(event));
    // A key while the text field does not have the focus: no text event will
    // follow, so the key's own character is the text.
    window.addEventListener('keydown', event => {
      if (event.target === keys || (event.target && event.target.tagName === 'INPUT')) return;
      const modifiers = this.modifiersOf(event);
      const typed = [...event.key].length === 1 && !(modifiers & (2 | 4)) ? event.key : '';
      this.push({kind: 1, modifiers, code: event.code, text: typed});
      event.preventDefault();
      keys.focus({preventScroll: true});
    }, true);
    // An input method's text comes once, at the composition's end (browsers
    // differ in the text events they send around it).
    keys.addEventListener('input', event => {
      if (event.isComposing || event.inputType === 'insertCompositionText') return;
      if (event.inputType === 'insertText') this.onText(event.data || '');
      keys.value = '';
    });
    // Composed characters came from several keys: none of them is theirs.
    keys.addEventListener('compositionend', event => {
      this.typingKey = null;
      this.onText(event.data || '');
    });
    // The keys stay with the page: back to the text field after a click anywhere.
    keys.addEventListener('blur', () => setTimeout(() => { if (!document.hidden) keys.focus({preventScroll: true}); }, 0));
    keys.focus({preventScroll: true});
  },

  mouseInput(kind, event) {
    const box = this.canvas.getBoundingClientRect();
    if (!box.width || !box.height) return;
    const x = Math.floor((event.clientX - box.left) * this.width / box.width);
    const y = Math.floor((event.clientY - box.top) * this.height / box.height);
    this.push({kind, button: event.button, time: event.timeStamp,
               x: Math.min(Math.max(x, 0), this.width - 1), y: Math.min(Math.max(y, 0), this.height - 1)});
  },

  listen() {
    this.listenForText();
    this.canvas.addEventListener('mousedown', event => { this.mouseInput(2, event); event.preventDefault(); });
    window.addEventListener('mouseup', event => { if (this.width) this.mouseInput(3, event); });
    this.canvas.addEventListener('mousemove', event => this.mouseInput(4, event));
    this.canvas.addEventListener('contextmenu', event => event.preventDefault());
    window.addEventListener('resize', () => this.fit());
    window.addEventListener('beforeunload', event => {
      if (!this.unsavedWork) return;
      event.preventDefault();
      event.returnValue = '';
    });
  },

  // --- The student's folder ---------------------------------------------------

  inFolder(path) { return typeof path === 'string' && path.startsWith(FOLDER + '/'); },

  // Every change to the folder is written to the browser's storage at once.
  noteChange(path) {
    if (!this.inFolder(path)) return;
    this.storageChanged = true;
    this.flushStorage();
  },

  flushStorage() {
    if (!this.storageChanged || this.storageBusy) return;
    this.storageChanged = false;
    this.storageBusy = true;
    FS.syncfs(false, error => {
      this.storageBusy = false;
      if (error) this.warn('Папку не удалось записать в хранилище браузера: скачайте программу кнопкой «Скачать программу», чтобы её не потерять.', error);
      if (this.storageChanged) this.flushStorage();
      else if (this.storedWaiters) this.storedWaiters.splice(0).forEach(resolve => resolve());
    });
  },

  // Resolves once every change so far is in the browser's storage.
  stored() {
    if (!this.storageChanged && !this.storageBusy) return Promise.resolve();
    this.storedWaiters = this.storedWaiters || [];
    return new Promise(resolve => { this.storedWaiters.push(resolve); this.flushStorage(); });
  },

  // Notices the program's changes to the folder: files written and closed,
  // renamed (a save writes a temporary and renames it), removed, folders made.
  watchFolder() {
    const close = FS.close;
    FS.close = stream => {
      const path = stream && stream.path ? PATH_FS.resolve(stream.path) : '';
      const wrote = stream && (stream.flags & 3) !== 0 && this.inFolder(path);
      close(stream);
      if (wrote) this.fileWritten(path);
    };
    for (const name of ['rename', 'unlink', 'mkdir', 'rmdir']) {
      const original = FS[name];
      FS[name] = (path, ...rest) => {
        const result = original(path, ...rest);
        if (name === 'rename') this.fileWritten(PATH_FS.resolve(String(rest[0])));
        else this.noteChange(PATH_FS.resolve(String(path)));
        return result;
      };
    }
  },

  fileWritten(path) {
    if (!this.inFolder(path)) return;
    this.lastWritten = path;
    this.noteChange(path);
  },

  // A download asked for is offered once the save is over: when the program
  // waits again after writing a file.
  offerPendingDownload() {
    if (!this.downloadPending || !this.lastWritten) return;
    this.downloadPending = false;
    try {
      this.offerDownload(this.lastWritten);
    } catch (error) {
      console.error('vetlan: the download failed', error);
    }
  },

  // The first start fills the folder with the example programs.
  startFolder() {
    const marker = FOLDER + '/.started';
    if (!FS.analyzePath(marker).exists) {
      for (const name of FS.readdir(PROGRAM_DIR + '/examples')) {
        if (name.startsWith('.')) continue;
        if (!FS.analyzePath(FOLDER + '/' + name).exists)
          FS.writeFile(FOLDER + '/' + name, FS.readFile(PROGRAM_DIR + '/examples/' + name));
      }
      FS.writeFile(marker, '');
      this.storageChanged = true;
    }
    FS.chdir(FOLDER);
  },

  // A warning in the page's bar, where the student sees it beside the buttons.
  warn(text, detail) {
    if (detail) console.error('vetlan:', text, detail);
    const line = document.getElementById('warning');
    line.textContent = text;
    line.hidden = false;
  },

  // The folder is one per browser: a second tab would store its own older copy
  // over the first tab's saves, so each tab hears of the others and warns.
  watchOtherTabs() {
    if (typeof BroadcastChannel !== 'function') return;
    const channel = new BroadcastChannel('vetlan-folder');
    const warnOthers = () => this.warn('Среда открыта ещё в одной вкладке: работайте в одной, иначе сохранения одной вкладки пропадут в другой.');
    channel.onmessage = event => {
      if (event.data === 'opened') channel.postMessage('here');
      warnOthers();
    };
    channel.postMessage('opened');
  },

  // --- The buttons -------------------------------------------------------------

  // A program from the computer is copied into the folder under its own name
  // (upper case, as the environment writes names) and opened there.
  async openFromComputer(file) {
    const name = file.name.toUpperCase();
    if (!/^[A-Z0-9_\-\u0400-\u04FF]{1,8}(\.[A-Z0-9_\-\u0400-\u04FF]{1,3})?$/.test(name)) {
      alert('The name "' + file.name + '" is not a name the environment can use (at most 8 letters or digits and a 3-letter extension).');
      return;
    }
    FS.writeFile(FOLDER + '/' + name, new Uint8Array(await file.arrayBuffer()));
    this.storageChanged = true;
    await this.stored();
    const address = new URL(window.location.href);
    address.searchParams.set('file', name);
    address.searchParams.set('skip-splash', '');
    window.location.assign(address.toString());
  },

  // The program being edited, as a save writes it: the page asks for a save
  // (F2; a program without a name gets the save dialog) and offers the file
  // written.
  downloadProgram() {
    this.downloadPending = true;
    this.lastWritten = null;
    this.push({kind: 1, modifiers: 0, code: 'F2', text: ''});
  },

  offerDownload(path) {
    const bytes = FS.readFile(path);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = path.substring(path.lastIndexOf('/') + 1);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  },

  // The keys a tab never gets (Ctrl-N, Ctrl-W, Ctrl-T) reach a page in full
  // screen with the keyboard locked, where the browser has the lock.
  async fullScreen() {
    try {
      await document.documentElement.requestFullscreen();
      if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
    } catch (error) {
      console.warn('vetlan: full screen refused', error);
    }
  },

  bindButtons() {
    const picker = document.getElementById('open-file');
    document.getElementById('open').addEventListener('click', event => { event.currentTarget.blur(); picker.click(); });
    picker.addEventListener('change', () => { if (picker.files.length) this.openFromComputer(picker.files[0]); picker.value = ''; });
    document.getElementById('download').addEventListener('click', event => { event.currentTarget.blur(); this.downloadProgram(); });
    document.getElementById('fullscreen').addEventListener('click', event => { event.currentTarget.blur(); this.fullScreen(); });
    document.getElementById('restart').addEventListener('click', () => window.location.reload());
  },
};

// The address: ?file=NAME.TRV opens that program of the folder, ?skip-splash
// starts the environment at once. A name is passed on only when it is a plain
// file name, so the address cannot give the program other options.
function pageArguments() {
  const parameters = new URLSearchParams(window.location.search);
  const args = [];
  if (parameters.has('skip-splash')) args.push('--skip-splash');
  const file = parameters.get('file');
  if (file && /^[\w\u0400-\u04FF][\w\u0400-\u04FF\-]*(\.[\w\u0400-\u04FF]{1,3})?$/.test(file)) args.push(file);
  else args.push('LIST.TRV');
  return args;
}

Module.vetlanPage = vetlanPage;
Module.arguments = pageArguments();
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  vetlanPage.canvas = document.getElementById('screen');
  vetlanPage.keys = document.getElementById('keys');
  vetlanPage.listen();
  vetlanPage.bindButtons();
  vetlanPage.watchFolder();
  vetlanPage.watchOtherTabs();
  // The program's data files are found beside the program, as on a disk.
  FS.mkdirTree(PROGRAM_DIR);
  FS.symlink(PROGRAM_DIR + '/vetlan', '/proc/self/exe');
  FS.mkdir(FOLDER);
  FS.mount(IDBFS, {}, FOLDER);
  addRunDependency('student-folder');
  FS.syncfs(true, error => {
    if (error) vetlanPage.warn('Хранилище браузера недоступно: программы будут забыты при уходе со страницы; скачивайте их кнопкой «Скачать программу».', error);
    removeRunDependency('student-folder');
  });
});
Module.onRuntimeInitialized = () => {
  vetlanPage.startFolder();
  vetlanPage.flushStorage();
};
